# SPDX-License-Identifier: MIT
# build-windows/korvantis-VERSION-windows-x86_64.zip, the Windows download: one folder holding
# korvantis.exe, korvantis-convert.exe (when built), samples\, README.txt (packaging/
# README-windows.txt) and LICENSE.txt, the text files with Windows line ends. Every file carries
# the date of the newest release in CHANGELOG.md and the files go in sorted, so the same commit
# gives the same bytes. Built by the target windows_zip (make windows); the folder is assembled
# by this file run as a script (cmake -P).
if(CMAKE_SCRIPT_MODE_FILE)
  # -DSOURCE_DIR -DSTAGE (the folder to fill, named as in the zip) -DZIP -DVERSION -DMTIME
  # -DPROGRAMS (the .exe files)
  file(REMOVE_RECURSE ${STAGE})
  file(MAKE_DIRECTORY ${STAGE})
  foreach(program IN LISTS PROGRAMS)
    file(COPY ${program} DESTINATION ${STAGE})
  endforeach()
  file(COPY ${SOURCE_DIR}/samples DESTINATION ${STAGE})
  set(PROJECT_VERSION ${VERSION})
  configure_file(${SOURCE_DIR}/packaging/README-windows.txt ${STAGE}/README.txt @ONLY
    NEWLINE_STYLE CRLF)
  configure_file(${SOURCE_DIR}/LICENSE ${STAGE}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  get_filename_component(parent ${STAGE} DIRECTORY)
  get_filename_component(top ${STAGE} NAME)
  file(GLOB_RECURSE files RELATIVE ${parent} ${STAGE}/*)
  list(SORT files)
  file(REMOVE ${ZIP})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env TZ=UTC
            ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip "--mtime=${MTIME}" ${files}
    WORKING_DIRECTORY ${parent} RESULT_VARIABLE zipped)
  if(NOT zipped EQUAL 0)
    message(FATAL_ERROR "${ZIP} could not be written")
  endif()
  # The archive takes --mtime, but libarchive also puts each staged file's access and change
  # times into the entry's extended timestamp (the "UT" field: flags 7, then three 32-bit
  # times), and the builder's user and group into the "ux" field: the times are set to the
  # fixed one and the owner to 0 (perl is part of every Debian system).
  execute_process(
    COMMAND perl -0777 -pi -e [=[s/UT\x0d\x00\x07(....)(........)/UT\x0d\x00\x07$1$1$1/gs; s/ux\x0b\x00\x01\x04....\x04..../ux\x0b\x00\x01\x04\0\0\0\0\x04\0\0\0\0/gs]=]
            ${ZIP}
    RESULT_VARIABLE fixed)
  if(NOT fixed EQUAL 0)
    message(FATAL_ERROR "the times in ${ZIP} could not be fixed")
  endif()
  return()
endif()

include(${PROJECT_SOURCE_DIR}/cmake/changelog.cmake)
korvantis_changelog(${PROJECT_SOURCE_DIR}/CHANGELOG.md korvantis_log)
list(GET korvantis_log_VERSIONS 0 newest)
set(zip_mtime "${korvantis_log_${newest}_DATE} 00:00:00 UTC")
set(zip_name korvantis-${PROJECT_VERSION}-windows-x86_64)
set(KORVANTIS_WINDOWS_ZIP ${PROJECT_BINARY_DIR}/${zip_name}.zip)
set(zip_programs "")
foreach(program IN LISTS KORVANTIS_WINDOWS_PROGRAMS)
  list(APPEND zip_programs $<TARGET_FILE:${program}>)
endforeach()
file(GLOB_RECURSE sample_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/samples/*)
add_custom_command(
  OUTPUT ${KORVANTIS_WINDOWS_ZIP}
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
          -DSTAGE=${PROJECT_BINARY_DIR}/zip/${zip_name} -DZIP=${KORVANTIS_WINDOWS_ZIP}
          -DVERSION=${PROJECT_VERSION} "-DMTIME=${zip_mtime}" "-DPROGRAMS=${zip_programs}"
          -P ${PROJECT_SOURCE_DIR}/cmake/windows_zip.cmake
  DEPENDS ${KORVANTIS_WINDOWS_PROGRAMS} ${sample_files} ${PROJECT_SOURCE_DIR}/LICENSE
          ${PROJECT_SOURCE_DIR}/packaging/README-windows.txt
          ${PROJECT_SOURCE_DIR}/cmake/windows_zip.cmake
  COMMENT "The Windows download, ${KORVANTIS_WINDOWS_ZIP}"
  VERBATIM)
add_custom_target(windows_zip DEPENDS ${KORVANTIS_WINDOWS_ZIP})
