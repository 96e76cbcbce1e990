# SPDX-License-Identifier: MIT
# The Windows build, cross-compiled with Debian's mingw-w64 (the -posix compilers, whose C++
# library has std::thread):
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/windows-toolchain.cmake
# (make windows does this). Programs the build runs, test programs among them, run under wine
# through a wrapper the build writes (build-windows/wine-run), with a wine prefix of the build
# folder's own (build-windows/wine).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KORVANTIS_MINGW x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${KORVANTIS_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KORVANTIS_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${KORVANTIS_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KORVANTIS_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
