# SPDX-License-Identifier: MIT
# The layers of the program, bottom first: the one table every build, the tests and the include
# check (cmake/check_includes.cmake) read. A row is
#   NAME | FOLDERS | USES | BUILT FOR
# FOLDERS are the layer's source folders (their own files, not their subfolders); USES are the
# layers it may include and links, and outside libraries as @name (each build says what
# @name is); BUILT FOR is "all" or one or more of "desktop", "web" and "windows". A file belongs to the layer with the
# longest folder that holds it; main.cpp is a program, never part of a layer. A new layer or
# host is one row here and its folder.
set(KORVANTIS_LAYERS
  "dosview      | src/dosview                                | | all"
  "formats      | src/formats                                | | all"
  "formats_png  | src/formats/png                            | formats @png | all"
  "platform     | src/platform src/platform/graph src/platform/dos | formats dosview | all"
  "hosts_common | src/hosts/common                           | platform | all"
  "sdl          | src/hosts/sdl                              | hosts_common @sdl @x11 | desktop"
  "web          | src/hosts/web                              | hosts_common | web"
  "windows      | src/hosts/windows                          | hosts_common | windows"
  "headless     | src/hosts/headless                         | hosts_common @png | desktop windows"
  "toolkit      | src/toolkit                                | platform | all"
  "icons        | src/icons                                  | toolkit formats_png | all"
  "export       | src/export                                 | toolkit formats | all"
  "help         | src/help                                   | toolkit | all"
  "shell        | src/shell                                  | icons export help hosts_common | all"
  "convert      | src/convert                                | formats_png dosview @threads | desktop windows"
  "launch       | src/launch                                 | dosview | desktop windows"
)

# Splits the table into KORVANTIS_LAYER_NAMES and, per layer, KORVANTIS_LAYER_<name>_FOLDERS,
# _USES (layers), _LIBRARIES (@names) and _FOR.
macro(korvantis_read_layers)
  set(KORVANTIS_LAYER_NAMES "")
  foreach(row IN LISTS KORVANTIS_LAYERS)
    string(REPLACE "|" ";" cells "${row}")
    list(LENGTH cells cell_count)
    if(NOT cell_count EQUAL 4)
      message(FATAL_ERROR "cmake/layers.cmake: a row needs four cells: ${row}")
    endif()
    list(GET cells 0 layer_name)
    list(GET cells 1 layer_folders)
    list(GET cells 2 layer_uses)
    list(GET cells 3 layer_for)
    foreach(cell layer_name layer_folders layer_uses layer_for)
      string(STRIP "${${cell}}" ${cell})
      string(REGEX REPLACE " +" ";" ${cell} "${${cell}}")
    endforeach()
    foreach(build IN LISTS layer_for)
      if(NOT build MATCHES "^(all|desktop|web|windows)$")
        message(FATAL_ERROR "cmake/layers.cmake: ${layer_name} is built for ${build}, which is "
                            "not all, desktop, web or windows")
      endif()
    endforeach()
    list(APPEND KORVANTIS_LAYER_NAMES ${layer_name})
    set(KORVANTIS_LAYER_${layer_name}_FOLDERS ${layer_folders})
    set(KORVANTIS_LAYER_${layer_name}_FOR ${layer_for})
    set(KORVANTIS_LAYER_${layer_name}_USES "")
    set(KORVANTIS_LAYER_${layer_name}_LIBRARIES "")
    foreach(use IN LISTS layer_uses)
      if(use MATCHES "^@(.*)$")
        list(APPEND KORVANTIS_LAYER_${layer_name}_LIBRARIES ${CMAKE_MATCH_1})
      else()
        if(NOT use IN_LIST KORVANTIS_LAYER_NAMES)
          message(FATAL_ERROR "cmake/layers.cmake: ${layer_name} uses ${use}, which is not a "
                              "layer below it")
        endif()
        list(APPEND KORVANTIS_LAYER_${layer_name}_USES ${use})
      endif()
    endforeach()
    # Everything below, so a layer's include folder and the check see the same set.
    set(KORVANTIS_LAYER_${layer_name}_BELOW "")
    foreach(use IN LISTS KORVANTIS_LAYER_${layer_name}_USES)
      list(APPEND KORVANTIS_LAYER_${layer_name}_BELOW ${use} ${KORVANTIS_LAYER_${use}_BELOW})
    endforeach()
    list(REMOVE_DUPLICATES KORVANTIS_LAYER_${layer_name}_BELOW)
  endforeach()
endmacro()

# The layer a source file (relative to the project) belongs to, in out; empty for none.
function(korvantis_layer_of file out)
  get_filename_component(folder ${file} DIRECTORY)
  set(best "")
  set(best_length 0)
  foreach(layer IN LISTS KORVANTIS_LAYER_NAMES)
    foreach(layer_folder IN LISTS KORVANTIS_LAYER_${layer}_FOLDERS)
      string(LENGTH ${layer_folder} length)
      if((folder STREQUAL layer_folder OR folder MATCHES "^${layer_folder}/")
         AND length GREATER best_length)
        set(best ${layer})
        set(best_length ${length})
      endif()
    endforeach()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

korvantis_read_layers()
