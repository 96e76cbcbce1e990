# SPDX-License-Identifier: MIT
# The web build (emcmake cmake): the same program layers, on the browser host, linked to
# korvantis.js + korvantis.wasm, with the samples packed as the start folder's first contents,
# and the page beside them. No SDL: the browser draws. libpng and zlib are compiled with the
# program from Debian's source packages (cmake/debian_png.cmake), so the page reads icons as the
# desktop does.

# Debian's emscripten runs its JavaScript tools with the machine's node, which may not look
# where Debian's node packages put their modules (acorn among them).
find_path(KORVANTIS_NODE_MODULES acorn/package.json
  PATHS /usr/share/nodejs /usr/lib/nodejs /usr/local/lib/node_modules
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(KORVANTIS_NODE_MODULES)
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${KORVANTIS_NODE_MODULES})
endif()

# The program throws its exit through the run; the browser build must catch it too.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Every byte is downloaded: optimised for size (after the build type's -O3, so this one holds).
add_compile_options(-Oz)
add_link_options(-Oz)

# The layers of cmake/layers.cmake that the browser runs; the icon reader with libpng and zlib
# compiled from Debian's source packages (cmake/debian_png.cmake), as on the desktop.
set(KORVANTIS_BUILD_NAME Web)
include(cmake/debian_png.cmake)
set(KORVANTIS_LIBRARY_png korvantis_libpng)
include(cmake/layer_build.cmake)
korvantis_build_layers(web)

# The site is a folder of its own, site/, holding what a visitor loads and nothing else.
set(KORVANTIS_SITE ${PROJECT_BINARY_DIR}/site)
add_executable(korvantis src/web_main.cpp)
target_include_directories(korvantis PRIVATE ${PROJECT_SOURCE_DIR}/src)
set_target_properties(korvantis PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${KORVANTIS_SITE})
target_link_libraries(korvantis PRIVATE korvantis_shell korvantis_web)
# Every sleep and wait unwinds to the browser and back (Asyncify); the wait for the pointer is
# one of ours. The samples go in as /samples, which the page copies into the start folder. The
# pointer's gestures go in ahead of the program, for the browser host's listener.
set(pointer_gestures ${PROJECT_SOURCE_DIR}/src/hosts/web/pointer_gestures.js)
target_link_options(korvantis PRIVATE
  "SHELL:--pre-js ${pointer_gestures}"
  -sASYNCIFY -sASYNCIFY_IMPORTS=[korvantis_wait_for_pointer] -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH -sENVIRONMENT=web -sFORCE_FILESYSTEM
  -sEXPORTED_RUNTIME_METHODS=[FS,addRunDependency,removeRunDependency]
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/samples@/samples")
file(GLOB_RECURSE sample_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/samples/*)
set_property(TARGET korvantis APPEND PROPERTY LINK_DEPENDS ${sample_files} ${pointer_gestures})

# Binaryen's own size pass once more over the whole module, where Debian's binaryen is there.
find_program(KORVANTIS_WASM_OPT wasm-opt)
if(KORVANTIS_WASM_OPT)
  add_custom_command(TARGET korvantis POST_BUILD
    COMMAND ${KORVANTIS_WASM_OPT} -Oz ${KORVANTIS_SITE}/korvantis.wasm -o ${KORVANTIS_SITE}/korvantis.wasm
    VERBATIM)
endif()

# The page, its icons, the manifest and the service worker around the program.
find_program(KORVANTIS_NODE NAMES node nodejs REQUIRED)
file(GLOB page_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/*)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/site.stamp
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DSITE=${KORVANTIS_SITE}
          -DVERSION=${PROJECT_VERSION} -DNODE=${KORVANTIS_NODE}
          -P ${PROJECT_SOURCE_DIR}/cmake/web_site.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${PROJECT_BINARY_DIR}/site.stamp
  DEPENDS korvantis ${page_sources} ${PROJECT_SOURCE_DIR}/cmake/web_site.cmake
          ${PROJECT_SOURCE_DIR}/tools/make_web_icons.js ${PROJECT_SOURCE_DIR}/samples/STAR.ICO
  COMMENT "The site in ${KORVANTIS_SITE}"
  VERBATIM)
add_custom_target(site ALL DEPENDS ${PROJECT_BINARY_DIR}/site.stamp)
