# SPDX-License-Identifier: MIT
# What an install puts in place, for a system or a packager's staging root: both programs, the
# desktop entry, the application icon at six sizes, the AppStream metadata, the man pages, the
# sample icons, and the README, copyright and changelog. The texts that name the version, the
# sample folder or the releases are made here from the one place each is kept.
include(${CMAKE_CURRENT_LIST_DIR}/changelog.cmake)

set(KORVANTIS_APP_ID org.korvantis.korvantis)
set(KORVANTIS_HOMEPAGE "https://korvantis.example.org" CACHE STRING
    "The project's home page, named by the package and the AppStream metadata")
set(KORVANTIS_PICTURES "${KORVANTIS_HOMEPAGE}/docs" CACHE STRING
    "Where the README's pictures (docs/) are published, for the AppStream screenshots")
set(KORVANTIS_MAINTAINER
    "The KORVANTIS authors <maintainers@users.noreply.c-seed-ae982bf0.example>" CACHE STRING
    "Name and address that the package and its changelog give as maintainer")
set(KORVANTIS_SAMPLES_DIR ${CMAKE_INSTALL_FULL_DATADIR}/korvantis/samples)
set(generated ${PROJECT_BINARY_DIR}/packaging)
find_program(KORVANTIS_GZIP gzip REQUIRED)

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/LICENSE)
korvantis_changelog(${PROJECT_SOURCE_DIR}/CHANGELOG.md release)
if(NOT PROJECT_VERSION IN_LIST release_VERSIONS)
  message(FATAL_ERROR "CHANGELOG.md has no section \"## [${PROJECT_VERSION}] - DATE\" for the "
                      "version in project(); write one before changing the version")
endif()

# Markdown's marks are left out of texts that are not Markdown.
function(korvantis_plain_text item out)
  korvantis_changelog_text("${item}" text)
  string(REPLACE "**" "" text "${text}")
  string(REPLACE "`" "" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(korvantis_xml_text item out)
  korvantis_plain_text("${item}" text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The lines of a Debian changelog item: "  * " first, then indented by four, at most 80 wide.
function(korvantis_debian_item item out)
  string(REPLACE "**" "" text "${item}")
  string(REPLACE "`" "" text "${text}")
  string(REPLACE " " ";" words "${text}")
  set(lines "")
  set(line "  *")
  foreach(word IN LISTS words)
    korvantis_changelog_text("${word}" word)
    string(LENGTH "${line} ${word}" width)
    if(width GREATER 80 AND NOT line MATCHES "^ +\\*?$")
      string(APPEND lines "${line}\n")
      set(line "   ")
    endif()
    string(APPEND line " ${word}")
  endforeach()
  set(${out} "${lines}${line}\n" PARENT_SCOPE)
endfunction()

# A date as a Debian changelog gives it (RFC 5322), at noon UTC.
function(korvantis_debian_date date out)
  string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" _ "${date}")
  math(EXPR y "${CMAKE_MATCH_1}")
  math(EXPR m "${CMAKE_MATCH_2}")
  math(EXPR d "${CMAKE_MATCH_3}")
  # Sakamoto's day of the week, 0 for Sunday.
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${m} - 1")
  list(GET offsets ${index} offset)
  set(year ${y})
  if(m LESS 3)
    math(EXPR year "${y} - 1")
  endif()
  math(EXPR weekday "(${year} + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${offset} + ${d}) % 7")
  set(days Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET days ${weekday} day)
  list(GET months ${index} month)
  set(${out} "${day}, ${d} ${month} ${y} 12:00:00 +0000" PARENT_SCOPE)
endfunction()

set(KORVANTIS_RELEASES "")
set(debian_changelog "")
foreach(version IN LISTS release_VERSIONS)
  set(date ${release_${version}_DATE})
  string(APPEND KORVANTIS_RELEASES "    <release version=\"${version}\" date=\"${date}\">\n"
         "      <description>\n        <ul>\n")
  korvantis_debian_date(${date} debian_date)
  string(APPEND debian_changelog "korvantis (${version}) unstable; urgency=medium\n\n")
  foreach(item IN LISTS release_${version}_ITEMS)
    korvantis_xml_text("${item}" text)
    string(APPEND KORVANTIS_RELEASES "          <li>${text}</li>\n")
    korvantis_debian_item("${item}" lines)
    string(APPEND debian_changelog "${lines}")
  endforeach()
  string(APPEND KORVANTIS_RELEASES "        </ul>\n      </description>\n    </release>")
  string(APPEND debian_changelog "\n -- ${KORVANTIS_MAINTAINER}  ${debian_date}\n\n")
endforeach()
string(STRIP "${debian_changelog}" debian_changelog)
file(WRITE ${generated}/changelog.tmp "${debian_changelog}\n")
configure_file(${generated}/changelog.tmp ${generated}/changelog COPYONLY)

# The copyright file in Debian's machine-readable form, the licence text taken from LICENSE.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(STRIP "${licence}" licence)
string(REGEX REPLACE "^MIT License\n+" "" licence "${licence}")
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" _ "${licence}")
set(holder "${CMAKE_MATCH_1}")
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " licence "${licence}")
file(WRITE ${generated}/copyright.tmp
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: KORVANTIS\n"
     "Upstream-Contact: ${KORVANTIS_MAINTAINER}\n"
     "Source: ${KORVANTIS_HOMEPAGE}\n\n"
     "Files: *\n"
     "Copyright: ${holder}\n"
     "License: MIT\n\n"
     "License: MIT\n ${licence}\n")
configure_file(${generated}/copyright.tmp ${generated}/copyright COPYONLY)

configure_file(packaging/korvantis.metainfo.xml.in ${generated}/${KORVANTIS_APP_ID}.metainfo.xml
               @ONLY)
# The pages are dated by their version's release, in ISO form, so that a build never dates them.
set(KORVANTIS_RELEASE_DATE ${release_${PROJECT_VERSION}_DATE})
foreach(page korvantis korvantis-convert)
  configure_file(packaging/${page}.1 ${generated}/${page}.1 @ONLY)
endforeach()
# Compressed as Debian wants them, without a name or time inside, so the same sources give the
# same bytes.
foreach(file korvantis.1 korvantis-convert.1 changelog)
  execute_process(COMMAND ${KORVANTIS_GZIP} -9nkf ${generated}/${file} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

target_compile_definitions(korvantis PRIVATE KORVANTIS_VERSION="${PROJECT_VERSION}"
                                             KORVANTIS_SAMPLES_DIR="${KORVANTIS_SAMPLES_DIR}")

# The application icon from the star of the sample art, made at build time.
set(icon_sizes 16 32 48 64 128 256)
set(icons "")
foreach(size IN LISTS icon_sizes)
  list(APPEND icons ${PROJECT_BINARY_DIR}/icons/${size}x${size}/apps/korvantis.png)
endforeach()
add_custom_command(
  OUTPUT ${icons}
  COMMAND make_app_icons ${PROJECT_SOURCE_DIR}/tools/icon_art/star.txt ${PROJECT_BINARY_DIR}/icons
  DEPENDS make_app_icons ${PROJECT_SOURCE_DIR}/tools/icon_art/star.txt
  COMMENT "Application icon at ${icon_sizes} pixels")
add_custom_target(app_icons ALL DEPENDS ${icons})

install(TARGETS korvantis RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET korvantis-convert)
  install(TARGETS korvantis-convert RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES packaging/korvantis.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${PROJECT_BINARY_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${generated}/${KORVANTIS_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${generated}/korvantis.1.gz ${generated}/korvantis-convert.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(DIRECTORY samples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/korvantis/samples)
install(FILES README.md ${generated}/copyright ${generated}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The type of .64P files and their thumbnailer, which file managers run (it stays out of PATH),
# and the Free Pascal example that shows such a file.
set(KORVANTIS_THUMBNAILER ${CMAKE_INSTALL_FULL_LIBEXECDIR}/korvantis/korvantis-thumbnailer)
configure_file(packaging/korvantis.thumbnailer.in ${generated}/korvantis.thumbnailer @ONLY)
install(TARGETS korvantis-thumbnailer RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/korvantis)
install(FILES packaging/korvantis.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${generated}/korvantis.thumbnailer DESTINATION ${CMAKE_INSTALL_DATADIR}/thumbnailers)
install(FILES examples/show64p.pas DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
