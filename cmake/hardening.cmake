# SPDX-License-Identifier: MIT
# The hardening Debian builds with (what dpkg-buildflags gives with hardening=+all): stack
# protector, fortified C library calls, PIE, and a read-only relocation table bound at start.
# Optimised builds take it here, so make package and a plain cmake build get it too. A
# distribution's own build (CMAKE_BUILD_TYPE None, its flags in CFLAGS/CXXFLAGS/LDFLAGS) brings
# its flags and is left alone; so are the sanitizer build, whose checks these would cover, and
# the browser build.
# They also map the source and build folders to ".", so that no file of the package names the
# folder it was built in (debuggers of those builds are pointed at the sources with their own
# source path setting).
include(CheckPIESupported)

set(korvantis_optimised_types Release RelWithDebInfo MinSizeRel)
if(CMAKE_BUILD_TYPE IN_LIST korvantis_optimised_types AND NOT KORVANTIS_SANITIZE
   AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  # Defined once: a second definition, from the distribution's flags, would be a warning.
  if(NOT "${CMAKE_C_FLAGS} ${CMAKE_CXX_FLAGS}" MATCHES "_FORTIFY_SOURCE")
    add_compile_definitions(_FORTIFY_SOURCE=2)
  endif()
  add_link_options(LINKER:-z,relro LINKER:-z,now)
  check_pie_supported(LANGUAGES C CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  # The build folder last: it is often inside the source folder, and the last match counts.
  add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                      -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
endif()
