# SPDX-License-Identifier: MIT
# The Debian package, made by CPack from the install (cmake/install.cmake):
# build/korvantis_VERSION_ARCH.deb, its dependencies found by dpkg-shlibdeps in the programs.
# A package installs into /usr; configure with -DCMAKE_INSTALL_PREFIX=/usr so that the texts
# naming the sample folder name the one the package holds (make package does).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvantis)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The KORVANTIS authors")
set(CPACK_PACKAGE_CONTACT "${KORVANTIS_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "enlarge 32 x 32, 16-colour Windows icons to 64 x 64")
# The summary is the first line of the package's description; CPack indents these lines.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "KORVANTIS reads Windows icons of one shape (32 x 32 pixels, 16 colours,
766 bytes), shows each at its own size and doubled, turns and mirrors it,
browses every icon of a folder and saves the doubled picture as a 4-bit
Windows bitmap or as a graphics image block that a Turbo Pascal program
shows with one PutImage call.

It is a rebuild of a mouse-driven VGA utility: a 640 x 480, 16-colour desk
console under a night sky, with Dutch labels, in a desktop window.

The package also holds korvantis-convert, which converts whole folders of
icons from the command line with the same bytes, and sample icons.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${KORVANTIS_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
if(NOT CMAKE_INSTALL_PREFIX STREQUAL CPACK_PACKAGING_INSTALL_PREFIX)
  message(STATUS "The package's man page and --help name ${KORVANTIS_SAMPLES_DIR}, but it "
                 "installs into /usr: configure with -DCMAKE_INSTALL_PREFIX=/usr to package")
endif()
include(CPack)
