# SPDX-License-Identifier: MIT
# Reads the released sections of CHANGELOG.md ("## [1.0.0] - 2026-12-21", then "- " items whose
# lines may continue indented), so the package's changelog and the AppStream releases come from
# the one file people edit. The Unreleased section is left out.
#
# korvantis_changelog(FILE PREFIX) sets PREFIX_VERSIONS (newest first) and, for each version V,
# PREFIX_V_DATE (YYYY-MM-DD) and PREFIX_V_ITEMS (one list entry per item, lines joined).
function(korvantis_changelog file prefix)
  # Each line one list entry; a ";" of the text is kept aside as KORVANTIS_SEMICOLON, which
  # korvantis_changelog_text turns back.
  file(READ ${file} content)
  string(REPLACE ";" "KORVANTIS_SEMICOLON" content "${content}")
  string(REPLACE "\n" ";" lines "${content}")
  set(versions "")
  set(version "")
  set(item "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^## \\[([0-9][^]]*)\\] - ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])")
      if(version AND item)
        list(APPEND items_${version} "${item}")
      endif()
      set(version ${CMAKE_MATCH_1})
      set(item "")
      list(APPEND versions ${version})
      set(${prefix}_${version}_DATE ${CMAKE_MATCH_2} PARENT_SCOPE)
      set(items_${version} "")
    elseif(line MATCHES "^## ")
      if(version AND item)
        list(APPEND items_${version} "${item}")
      endif()
      set(version "")
      set(item "")
    elseif(version AND line MATCHES "^- (.*)")
      if(item)
        list(APPEND items_${version} "${item}")
      endif()
      set(item "${CMAKE_MATCH_1}")
    elseif(version AND item AND line MATCHES "^  +(.*)")
      string(APPEND item " ${CMAKE_MATCH_1}")
    elseif(version AND item AND line STREQUAL "")
      list(APPEND items_${version} "${item}")
      set(item "")
    endif()
  endforeach()
  if(version AND item)
    list(APPEND items_${version} "${item}")
  endif()
  foreach(v IN LISTS versions)
    set(${prefix}_${v}_ITEMS "${items_${v}}" PARENT_SCOPE)
  endforeach()
  set(${prefix}_VERSIONS "${versions}" PARENT_SCOPE)
endfunction()

# The text of an item as written, its semicolons back.
function(korvantis_changelog_text item out)
  string(REPLACE "KORVANTIS_SEMICOLON" ";" text "${item}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
