# SPDX-License-Identifier: MIT
# Finishes the site folder around the program's files (korvantis.js, .wasm, .data, linked
# there): the page, the icons, the manifest and the service worker, and nothing else. The
# build is named by the version and a digest of every file the page loads, so each change
# gives a new name; index.html asks for each file under that name, and sw.js carries it with
# each file's SHA-256.
#
#   cmake -DSOURCE_DIR=... -DSITE=... -DVERSION=... -DNODE=... -P web_site.cmake
cmake_minimum_required(VERSION 3.25)

set(program korvantis.js korvantis.wasm korvantis.data)
set(page store.js page.js page.css)
set(icons favicon.ico icon-192.png icon-512.png)
set(site_files index.html ${page} ${program} ${icons} manifest.json sw.js)

foreach(file ${program})
  if(NOT EXISTS ${SITE}/${file})
    message(FATAL_ERROR "${SITE}/${file} is missing: the program is linked there first")
  endif()
endforeach()

# Whatever an earlier build left that is not of the site goes.
file(GLOB_RECURSE found RELATIVE ${SITE} LIST_DIRECTORIES false ${SITE}/*)
foreach(file ${found})
  if(NOT file IN_LIST site_files)
    file(REMOVE ${SITE}/${file})
  endif()
endforeach()
file(GLOB leftovers LIST_DIRECTORIES true ${SITE}/*)
foreach(entry ${leftovers})
  if(IS_DIRECTORY ${entry})
    file(REMOVE_RECURSE ${entry})
  endif()
endforeach()

foreach(file ${page})
  configure_file(${SOURCE_DIR}/web/${file} ${SITE}/${file} COPYONLY)
endforeach()
execute_process(COMMAND ${NODE} ${SOURCE_DIR}/tools/make_web_icons.js
                        ${SOURCE_DIR}/samples/STAR.ICO ${SITE}
                RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "the web page's icons could not be made")
endif()
file(WRITE ${SITE}/manifest.json [=[{
  "name": "KORVANTIS",
  "short_name": "KORVANTIS",
  "description": "Enlarges 32 × 32, 16-colour icons to 64 × 64 and saves them as bitmaps and image blocks.",
  "start_url": "./index.html",
  "scope": "./",
  "display": "standalone",
  "background_color": "#111111",
  "theme_color": "#111111",
  "icons": [
    {"src": "icon-192.png", "sizes": "192x192", "type": "image/png", "purpose": "any"},
    {"src": "icon-512.png", "sizes": "512x512", "type": "image/png", "purpose": "any"}
  ]
}
]=])

set(digests "")
foreach(file ${page} ${program} ${icons} manifest.json)
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests "${file} ${digest}\n")
endforeach()
string(SHA256 everything "${VERSION}\n${digests}")
string(SUBSTRING ${everything} 0 12 short)
set(KORVANTIS_BUILD ${VERSION}-${short})
configure_file(${SOURCE_DIR}/web/index.html ${SITE}/index.html @ONLY)

file(SHA256 ${SITE}/index.html digest)
set(KORVANTIS_SITE_FILES "{\n  \"index.html\": \"${digest}\"")
foreach(file ${page} ${program} ${icons} manifest.json)
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND KORVANTIS_SITE_FILES ",\n  \"${file}\": \"${digest}\"")
endforeach()
string(APPEND KORVANTIS_SITE_FILES "\n}")
configure_file(${SOURCE_DIR}/web/sw.js ${SITE}/sw.js @ONLY)
