# SPDX-License-Identifier: MIT
# The Windows build (cmake/windows-toolchain.cmake, which make windows uses): the program's layers
# cross-compiled with mingw-w64, on the Windows host, linked static, so each .exe needs only
# Windows' own DLLs. libpng and zlib are compiled with the program from Debian's source packages
# (cmake/debian_png.cmake), as for the web. With KORVANTIS_TESTS, the test programs too
# (tests/windows/programs.cmake), which make test runs under wine (tests/windows/CMakeLists.txt).

# What is not yet ported to Windows: these layers (and every layer that uses one of them) and
# these programs are left out of the Windows build. A port that lands takes its names off. To
# try what a port still lacks: -DKORVANTIS_WINDOWS_PENDING= (or a shorter list) at configure.
if(NOT DEFINED KORVANTIS_WINDOWS_PENDING)
  set(KORVANTIS_WINDOWS_PENDING "")  # every layer and program is ported
endif()

# The program's resources (its icon) are compiled by windres.
enable_language(RC)

# No libstdc++, libgcc or winpthread DLL beside the .exe: everything static. No link time in the
# PE header either, so the same commit gives the same .exe.
add_link_options(-static -Wl,--no-insert-timestamp)
# Every byte is downloaded: optimised for size (after the build type's -O3, so this one holds),
# and what the programs never call left out of them, most of the static C++ library among it.
add_compile_options(-Os -ffunction-sections -fdata-sections)
add_link_options(-Wl,--gc-sections)
# Unicode Windows calls (W) by default; no min/max macros from <windows.h>.
add_compile_definitions(UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN)

# The wrapper that runs this build's programs under wine, in this build folder's wine prefix;
# the toolchain names it as the build's emulator.
set(KORVANTIS_WINEPREFIX ${PROJECT_BINARY_DIR}/wine)
set(KORVANTIS_WINE_RUN ${PROJECT_BINARY_DIR}/wine-run)
configure_file(${PROJECT_SOURCE_DIR}/cmake/wine-run.in ${KORVANTIS_WINE_RUN}
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                   WORLD_EXECUTE
  @ONLY)

set(KORVANTIS_BUILD_NAME Windows)
include(cmake/debian_png.cmake)
set(KORVANTIS_LIBRARY_png korvantis_libpng)
set(KORVANTIS_LIBRARY_threads "")  # std::thread is in the -posix compilers' own library
set(KORVANTIS_LAYERS_LEFT_OUT ${KORVANTIS_WINDOWS_PENDING})
include(cmake/layer_build.cmake)
korvantis_build_layers(windows)
list(JOIN KORVANTIS_LAYERS_BUILT " " built)
message(STATUS "Windows build: layers ${built}")
if(KORVANTIS_WINDOWS_PENDING)
  list(JOIN KORVANTIS_WINDOWS_PENDING " " pending)
  message(STATUS "Windows build: not yet ported (KORVANTIS_WINDOWS_PENDING): ${pending}")
endif()

# A program is built when it is not pending and the layers it links are built.
function(korvantis_windows_program name)
  cmake_parse_arguments(PARSE_ARGV 1 program "" "" "SOURCES;LAYERS")
  if(name IN_LIST KORVANTIS_WINDOWS_PENDING)
    return()
  endif()
  foreach(layer IN LISTS program_LAYERS)
    if(NOT TARGET korvantis_${layer})
      return()
    endif()
  endforeach()
  add_executable(${name} ${program_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  # What is downloaded carries no symbol table (half the size); a Debug build keeps it.
  target_link_options(${name} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-s>)
  list(TRANSFORM program_LAYERS PREPEND korvantis_)
  target_link_libraries(${name} PRIVATE ${program_LAYERS})
  set(KORVANTIS_WINDOWS_PROGRAMS ${KORVANTIS_WINDOWS_PROGRAMS} ${name} PARENT_SCOPE)
endfunction()

# CLI11 is header-only; its folder alone is put on the include path, never all of /usr/include.
find_path(KORVANTIS_CLI11_INCLUDE CLI/CLI.hpp PATHS /usr/include NO_DEFAULT_PATH
  NO_CMAKE_FIND_ROOT_PATH)
if(KORVANTIS_CLI11_INCLUDE)
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/cli11)
  file(CREATE_LINK ${KORVANTIS_CLI11_INCLUDE}/CLI ${PROJECT_BINARY_DIR}/cli11/CLI SYMBOLIC)
  add_library(korvantis_cli11 INTERFACE)
  target_include_directories(korvantis_cli11 SYSTEM INTERFACE ${PROJECT_BINARY_DIR}/cli11)
endif()

set(KORVANTIS_WINDOWS_PROGRAMS "")
korvantis_windows_program(korvantis SOURCES src/windows_main.cpp src/windows_main.rc
  LAYERS shell windows launch)
if(TARGET korvantis)
  # A program of the GUI subsystem, so Explorer opens no console for it; wmain takes the
  # arguments as UTF-16. Stripped: the symbols would double its size.
  target_compile_options(korvantis PRIVATE -municode)
  target_link_options(korvantis PRIVATE -mwindows -municode -s)
  target_compile_definitions(korvantis PRIVATE KORVANTIS_VERSION="${PROJECT_VERSION}"
    KORVANTIS_SAMPLES_DIR="the samples folder beside korvantis.exe")
  # The application icon, resource 1, is the sample star.
  target_include_directories(korvantis PRIVATE ${PROJECT_SOURCE_DIR}/samples)
  set_source_files_properties(src/windows_main.rc PROPERTIES
    OBJECT_DEPENDS ${PROJECT_SOURCE_DIR}/samples/STAR.ICO)
endif()
# What the window host calls besides the kernel: drawing, windows and dropped files.
if(TARGET korvantis_windows)
  get_target_property(kind korvantis_windows TYPE)
  if(kind STREQUAL "STATIC_LIBRARY")
    target_link_libraries(korvantis_windows PUBLIC gdi32 user32 shell32)
  endif()
endif()
korvantis_windows_program(korvantis-convert SOURCES src/convert/main.cpp LAYERS convert)
if(TARGET korvantis-convert)
  target_include_directories(korvantis-convert PRIVATE ${KORVANTIS_LAYER_convert_VIEW})
  target_link_libraries(korvantis-convert PRIVATE korvantis_cli11)
  target_compile_definitions(korvantis-convert PRIVATE KORVANTIS_VERSION="${PROJECT_VERSION}")
endif()

if(KORVANTIS_TESTS)
  enable_testing()
  include(tests/windows/programs.cmake)
endif()

# build-windows/korvantis-VERSION-windows-x86_64.zip: the programs, the samples, the README for
# Windows and the licence (the target zip; make windows builds it).
include(cmake/windows_zip.cmake)
