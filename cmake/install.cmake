# SPDX-License-Identifier: MIT
# What an install puts in place, for a system or a packager's staging root: both programs, the
# desktop entry, the application icon at six sizes, the AppStream metadata, the man pages, the
# sample icons, and the README with its pictures, the licence and the changes. The texts that
# name the version, the sample folder or the releases are made here from the one place each is
# kept. The Debian package's copyright and changelog are debian/'s own.
include(${CMAKE_CURRENT_LIST_DIR}/changelog.cmake)

set(KORVANTIS_APP_ID org.korvantis.korvantis)
# Where the project lives, from the one file a distribution fills in; empty values stay out of
# the metadata.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/distribution.conf distribution_lines
     REGEX "^[A-Z]+ *=")
foreach(line IN LISTS distribution_lines)
  string(REGEX MATCH "^([A-Z]+) *= *(.*)$" _ "${line}")
  string(STRIP "${CMAKE_MATCH_2}" value)
  set(distribution_${CMAKE_MATCH_1} "${value}")
endforeach()
# -D on the command line wins for one build folder; empty takes the file's. (A build folder
# from before kept the old placeholder in its cache: it is dropped.)
if(KORVANTIS_HOMEPAGE STREQUAL "https://korvantis.example.org")
  unset(KORVANTIS_HOMEPAGE CACHE)
endif()
set(KORVANTIS_HOMEPAGE "" CACHE STRING
    "The project's home page, for the AppStream metadata (empty: packaging/distribution.conf)")
set(KORVANTIS_SCREENSHOTS "" CACHE STRING
    "Where the pictures of docs/ are published (empty: packaging/distribution.conf)")
foreach(address HOMEPAGE SCREENSHOTS)
  if(KORVANTIS_${address})
    set(korvantis_${address} "${KORVANTIS_${address}}")
  else()
    set(korvantis_${address} "${distribution_${address}}")
  endif()
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/packaging/distribution.conf)
option(KORVANTIS_INSTALL_LICENCE_FILES
       "Install LICENSE and CHANGELOG.md with the README (debhelper installs its own)" ON)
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

set(KORVANTIS_RELEASES "")
foreach(version IN LISTS release_VERSIONS)
  set(date ${release_${version}_DATE})
  string(APPEND KORVANTIS_RELEASES "    <release version=\"${version}\" date=\"${date}\">\n"
         "      <description>\n        <ul>\n")
  foreach(item IN LISTS release_${version}_ITEMS)
    korvantis_xml_text("${item}" text)
    string(APPEND KORVANTIS_RELEASES "          <li>${text}</li>\n")
  endforeach()
  string(APPEND KORVANTIS_RELEASES "        </ul>\n      </description>\n    </release>")
endforeach()

# The home page and the screenshots only where a distribution has said where they are.
set(KORVANTIS_HOMEPAGE_URL "")
if(korvantis_HOMEPAGE)
  korvantis_xml_text("${korvantis_HOMEPAGE}" url)
  set(KORVANTIS_HOMEPAGE_URL "\n  <url type=\"homepage\">${url}</url>")
endif()
set(KORVANTIS_SCREENSHOT_LIST "")
if(korvantis_SCREENSHOTS)
  korvantis_xml_text("${korvantis_SCREENSHOTS}" pictures)
  set(type " type=\"default\"")
  string(APPEND KORVANTIS_SCREENSHOT_LIST "\n  <screenshots>")
  foreach(shot "main_screen.png|The console at start, the banner swinging below it"
               "before_after.png|An icon at its own size beside its saved bitmap, before and after a turn and a mirror"
               "gallery.png|The gallery of every icon in a folder")
    string(REPLACE "|" ";" shot "${shot}")
    list(GET shot 0 picture)
    list(GET shot 1 caption)
    string(APPEND KORVANTIS_SCREENSHOT_LIST "\n    <screenshot${type}>\n      <caption>${caption}"
           "</caption>\n      <image>${pictures}/${picture}</image>\n    </screenshot>")
    set(type "")
  endforeach()
  string(APPEND KORVANTIS_SCREENSHOT_LIST "\n  </screenshots>")
endif()

configure_file(packaging/korvantis.metainfo.xml.in ${generated}/${KORVANTIS_APP_ID}.metainfo.xml
               @ONLY)
# The pages are dated by their version's release, in ISO form, so that a build never dates them.
set(KORVANTIS_RELEASE_DATE ${release_${PROJECT_VERSION}_DATE})
foreach(page korvantis korvantis-convert)
  configure_file(packaging/${page}.1 ${generated}/${page}.1 @ONLY)
endforeach()
# Compressed as Debian wants them, without a name or time inside, so the same sources give the
# same bytes.
foreach(file korvantis.1 korvantis-convert.1)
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
# The README with the pictures it shows, so that its links hold where it is installed.
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
file(READ ${PROJECT_SOURCE_DIR}/README.md readme)
string(REGEX MATCHALL "\\(docs/[a-z_0-9]+\\.(png|gif)\\)" readme_pictures "${readme}")
list(TRANSFORM readme_pictures REPLACE "^\\((.*)\\)$" "\\1")
list(REMOVE_DUPLICATES readme_pictures)
install(FILES ${readme_pictures} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/README.md)
if(KORVANTIS_INSTALL_LICENCE_FILES)
  install(FILES LICENSE CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

# The type of .64P files and their thumbnailer, which file managers run (it stays out of PATH),
# and the Free Pascal example that shows such a file.
set(KORVANTIS_THUMBNAILER ${CMAKE_INSTALL_FULL_LIBEXECDIR}/korvantis/korvantis-thumbnailer)
configure_file(packaging/korvantis.thumbnailer.in ${generated}/korvantis.thumbnailer @ONLY)
install(TARGETS korvantis-thumbnailer RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/korvantis)
install(FILES packaging/korvantis.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${generated}/korvantis.thumbnailer DESTINATION ${CMAKE_INSTALL_DATADIR}/thumbnailers)
install(FILES examples/show64p.pas DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
