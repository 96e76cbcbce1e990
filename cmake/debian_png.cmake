# SPDX-License-Identifier: MIT
# libpng and zlib for the web and the Windows builds, compiled with them from Debian's own source
# packages, so the page and the Windows program decode PNG-compressed icon images with the same
# libpng as the desktop. The sources are
# fetched once into the build folder (scripts/debian-source makes the deb-src lines from this
# machine's apt sources); each version is pinned, with the one before it as a fallback, since
# the newest security release can be missing from the archive.
set(KORVANTIS_DEBIAN_SOURCES ${PROJECT_BINARY_DIR}/debian-sources)
set(KORVANTIS_LIBPNG_VERSIONS "1.6.39-2+deb12u6,1.6.39-2+deb12u5")
set(KORVANTIS_ZLIB_VERSIONS "1:1.2.13.dfsg-1+deb12u1,1:1.2.13.dfsg-1")
set(libpng_dir ${KORVANTIS_DEBIAN_SOURCES}/libpng1.6)
set(zlib_dir ${KORVANTIS_DEBIAN_SOURCES}/zlib)

if(NOT EXISTS ${libpng_dir}/png.c OR NOT EXISTS ${zlib_dir}/inflate.c)
  message(STATUS "Fetching Debian's libpng and zlib sources into ${KORVANTIS_DEBIAN_SOURCES}")
  execute_process(
    COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/debian-source ${KORVANTIS_DEBIAN_SOURCES}
      libpng1.6=${KORVANTIS_LIBPNG_VERSIONS} zlib=${KORVANTIS_ZLIB_VERSIONS}
    RESULT_VARIABLE fetched)
  if(NOT fetched EQUAL 0)
    message(FATAL_ERROR "The sources of libpng and zlib could not be fetched (see above); the "
                        "${KORVANTIS_BUILD_NAME} build compiles them from Debian's source packages.")
  endif()
endif()
file(READ ${KORVANTIS_DEBIAN_SOURCES}/libpng1.6.version libpng_version)
file(READ ${KORVANTIS_DEBIAN_SOURCES}/zlib.version zlib_version)
string(STRIP "${libpng_version}" libpng_version)
string(STRIP "${zlib_version}" zlib_version)
message(STATUS "${KORVANTIS_BUILD_NAME} build: libpng ${libpng_version} and zlib ${zlib_version} from Debian's sources")

# Third-party code as it comes: its own warnings are not ours to fix.
set(zlib_sources adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c gzread.c gzwrite.c
  infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c)
list(TRANSFORM zlib_sources PREPEND ${zlib_dir}/)
add_library(korvantis_zlib STATIC ${zlib_sources})
target_include_directories(korvantis_zlib SYSTEM PUBLIC ${zlib_dir})
target_compile_options(korvantis_zlib PRIVATE -w)

# The library's own default configuration, as its sources ship it prebuilt.
configure_file(${libpng_dir}/scripts/pnglibconf.h.prebuilt
  ${PROJECT_BINARY_DIR}/libpng-config/pnglibconf.h COPYONLY)
set(libpng_sources png.c pngerror.c pngget.c pngmem.c pngpread.c pngread.c pngrio.c pngrtran.c
  pngrutil.c pngset.c pngtrans.c pngwio.c pngwrite.c pngwtran.c pngwutil.c)
list(TRANSFORM libpng_sources PREPEND ${libpng_dir}/)
add_library(korvantis_libpng STATIC ${libpng_sources})
target_include_directories(korvantis_libpng SYSTEM PUBLIC ${libpng_dir}
  ${PROJECT_BINARY_DIR}/libpng-config)
target_link_libraries(korvantis_libpng PUBLIC korvantis_zlib)
target_compile_options(korvantis_libpng PRIVATE -w)
