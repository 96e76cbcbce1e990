# SPDX-License-Identifier: MIT
# The test programs of the Windows build (cmake/windows.cmake includes this with KORVANTIS_TESTS):
# the per-layer programs of tests/CMakeLists.txt, for the layers the Windows build has, linked
# with GoogleTest compiled here from Debian's /usr/src/googletest. They go to build-windows/tests/,
# and build-windows/windows-tests.txt names them for the Linux test build, which runs each once
# under wine (tests/windows/CMakeLists.txt). A program whose tests use the harness (which runs
# the whole program headless: shell, convert and headless) waits until the harness is built.

set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
foreach(target gtest gtest_main gmock gmock_main)
  target_compile_options(${target} PRIVATE -w)  # its own warnings are not ours to fix
endforeach()

set(tests_dir ${PROJECT_SOURCE_DIR}/tests)
set(windows_test_dir ${PROJECT_BINARY_DIR}/tests)
# Under wine the machine's / is drive Z:, so the tests find the tree's files there.
set(windows_source_dir "Z:${PROJECT_SOURCE_DIR}")

set(harness_layers shell convert headless)
set(have_harness ON)
foreach(layer IN LISTS harness_layers)
  if(NOT TARGET korvantis_${layer})
    set(have_harness OFF)
  endif()
endforeach()
if(have_harness)
  file(GLOB harness_sources CONFIGURE_DEPENDS ${tests_dir}/harness/*.cpp)
  list(FILTER harness_sources EXCLUDE REGEX "_posix\\.cpp$")
  add_library(korvantis_harness STATIC ${harness_sources})
  target_include_directories(korvantis_harness PUBLIC ${tests_dir} ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(korvantis_harness PUBLIC korvantis_shell korvantis_convert
    korvantis_headless GTest::gtest GTest::gmock)
  target_compile_definitions(korvantis_harness PUBLIC KORVANTIS_SOURCE_DIR="${windows_source_dir}")
  set_source_files_properties(${tests_dir}/harness/frame_digests.cpp PROPERTIES COMPILE_OPTIONS -O2)
endif()

set(test_programs "")
foreach(layer IN LISTS KORVANTIS_LAYERS_BUILT)
  set(test_sources "")
  foreach(folder IN LISTS KORVANTIS_LAYER_${layer}_FOLDERS)
    string(REGEX REPLACE "^src/" "" test_folder ${folder})
    file(GLOB found CONFIGURE_DEPENDS ${tests_dir}/${test_folder}/*_test.cpp)
    list(APPEND test_sources ${found})
  endforeach()
  if(test_sources)
    list(APPEND test_programs ${layer})
    set(sources_of_${layer} ${test_sources})
  endif()
endforeach()
if(have_harness)
  file(GLOB sources_of_tools CONFIGURE_DEPENDS ${tests_dir}/tools/*_test.cpp)
  list(APPEND test_programs tools)
endif()

set(windows_tests "")
set(waiting "")
foreach(program IN LISTS test_programs)
  # Tests that use the harness, directly or through a shared fixture header, need it built.
  set(uses_harness OFF)
  foreach(source IN LISTS sources_of_${program})
    file(STRINGS ${source} harness_includes REGEX "#include \"harness/")
    if(harness_includes)
      set(uses_harness ON)
    endif()
  endforeach()
  if(uses_harness AND NOT have_harness)
    list(APPEND waiting ${program})
    continue()
  endif()
  set(name korvantis_${program}_tests)
  add_executable(${name} ${sources_of_${program}})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${windows_test_dir})
  # g++ on GoogleTest's own macros: "if (c) EXPECT_EQ(...)" is one statement, though the macro
  # holds an if-else; and g++ 12's false -Wrestrict inside std::string at -O2 (GCC bug 105329).
  # The Linux tests are compiled by clang, which sees neither.
  target_compile_options(${name} PRIVATE -Wno-dangling-else -Wno-restrict)
  if(have_harness)
    target_link_libraries(${name} PRIVATE korvantis_harness)
  else()
    target_include_directories(${name} PRIVATE ${tests_dir} ${PROJECT_SOURCE_DIR}/src)
    target_compile_definitions(${name} PRIVATE KORVANTIS_SOURCE_DIR="${windows_source_dir}")
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock)
  endif()
  target_link_libraries(${name} PRIVATE GTest::gtest_main)
  if(TARGET korvantis_${program})
    target_link_libraries(${name} PRIVATE korvantis_${program})
  endif()
  # The same program in this build's own ctest, under wine through the wrapper.
  add_test(NAME windows.${program} COMMAND ${name} --gtest_brief=1)
  list(APPEND windows_tests ${program})
endforeach()
if(TARGET korvantis_tools_tests)
  target_include_directories(korvantis_tools_tests PRIVATE ${PROJECT_SOURCE_DIR}/tools)
endif()
if(TARGET korvantis_convert_tests AND TARGET korvantis-convert)
  target_compile_definitions(korvantis_convert_tests PRIVATE
    KORVANTIS_CONVERT_BIN="Z:$<TARGET_FILE:korvantis-convert>")
  add_dependencies(korvantis_convert_tests korvantis-convert)
endif()

list(JOIN windows_tests " " listed)
message(STATUS "Windows build: test programs ${listed}")
if(waiting)
  list(JOIN waiting " " listed)
  message(STATUS "Windows build: test programs waiting for the harness: ${listed}")
endif()
# What the Linux test build registers as windows.<program>, one name a line.
list(JOIN windows_tests "\n" lines)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/windows-tests.txt CONTENT "${lines}\n" @ONLY)
