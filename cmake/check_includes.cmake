# SPDX-License-Identifier: MIT
# Fails on any include in src/ that points up a layer or sideways into a layer it does not use
# (one host into another), by the table of cmake/layers.cmake. Run by make test:
#   cmake -DSOURCE_DIR=<project> -P cmake/check_includes.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/layers.cmake)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<project> -P cmake/check_includes.cmake")
endif()

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp)
list(SORT files)
set(broken 0)
set(checked 0)
foreach(file IN LISTS files)
  korvantis_layer_of(${file} layer)
  if(NOT layer)
    continue()  # a program's main.cpp may use any layer
  endif()
  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      continue()
    endif()
    set(included ${CMAKE_MATCH_1})
    get_filename_component(folder ${file} DIRECTORY)
    if(EXISTS ${SOURCE_DIR}/src/${included})
      set(target src/${included})
    elseif(EXISTS ${SOURCE_DIR}/${folder}/${included})
      set(target ${folder}/${included})
    else()
      continue()  # not ours (a system or third-party header)
    endif()
    math(EXPR checked "${checked} + 1")
    korvantis_layer_of(${target} target_layer)
    if(NOT target_layer OR target_layer STREQUAL layer
       OR target_layer IN_LIST KORVANTIS_LAYER_${layer}_BELOW)
      continue()
    endif()
    list(JOIN KORVANTIS_LAYER_${layer}_BELOW " " below)
    if(NOT below)
      set(below "nothing")
    endif()
    message("${file}: includes \"${included}\" of layer ${target_layer}, which ${layer} may "
            "not use (${layer} sees only ${below}; see cmake/layers.cmake)")
    math(EXPR broken "${broken} + 1")
  endforeach()
endforeach()

if(broken GREATER 0)
  message(FATAL_ERROR "${broken} include(s) point up a layer or into another host")
endif()
message(STATUS "${checked} includes of the project's own headers, all pointing down")
