# Installing as a Linux desktop program, and the .deb packages that CPack
# builds from the same rules, one per install component:
#   rotavix          (programs) rotavix and rotavix-convert in bin/, their
#                    manual pages, the desktop entry "Rotavix" and its icon
#   librotavix1      (shlib)    the shared library librotavix.so.1, in the
#                    multiarch libdir, with its shlibs file and ldconfig trigger
#   librotavix-dev   (dev)      the library's headers, archive, the librotavix.so
#                    link, CMake and pkg-config files, in the multiarch libdir
#   python3-rotavix  (python)   the Python module, in lib/python3/dist-packages
# Each package carries /usr/share/doc/<package>/copyright (LICENSE, in Debian's
# machine-readable format) and changelog.Debian.gz. The desktop entry's name is
# the application's desktop file name, which Qt gives the windows as their X11
# class and Wayland app id.
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/windows_zip.cmake)
  return()
endif()
include(GNUInstallDirs)
set(ROTAVIX_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(ROTAVIX_PACKAGING_BINARY_DIR ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${ROTAVIX_PACKAGING_BINARY_DIR})

if(TARGET rotavix)
  install(FILES ${ROTAVIX_PACKAGING_DIR}/Rotavix.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  file(GLOB ROTAVIX_ICON_PNGS ${ROTAVIX_PACKAGING_DIR}/icons/rotavix-*.png)
  foreach(png ${ROTAVIX_ICON_PNGS})
    string(REGEX REPLACE ".*rotavix-([0-9]+)\\.png$" "\\1" size ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME Rotavix.png)
  endforeach()
  install(FILES ${ROTAVIX_PACKAGING_DIR}/icons/rotavix.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME Rotavix.svg)
endif()

# gzip -9n, as Debian compresses manual pages and changelogs: no name and no
# time in the header, so the same text gives the same bytes. Done when CMake
# configures; an edit of the source configures again.
function(rotavix_gzip source output)
  execute_process(COMMAND gzip -9n INPUT_FILE ${source} OUTPUT_FILE ${output} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${source}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
endfunction()

# The manual pages (docs/man/), for the programs this build makes.
set(ROTAVIX_MAN_PAGES rotavix-convert)
if(TARGET rotavix)
  list(APPEND ROTAVIX_MAN_PAGES rotavix)
endif()
foreach(page ${ROTAVIX_MAN_PAGES})
  rotavix_gzip(${PROJECT_SOURCE_DIR}/docs/man/${page}.1 ${ROTAVIX_PACKAGING_BINARY_DIR}/${page}.1.gz)
  install(FILES ${ROTAVIX_PACKAGING_BINARY_DIR}/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_VENDOR "The Rotavix developers")
set(CPACK_PACKAGE_CONTACT "The Rotavix developers <rotavix@example.org>")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE rotavix)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
# The libraries the programs link come from dpkg-shlibdeps; Qt's platform
# plugins (libqt6gui6 ships xcb and offscreen) are loaded at run time and are
# in the shared libraries' own package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)

# The Debian revision comes from the changelog's latest entry, whose upstream
# version must be the project's: a new version needs a new entry.
file(STRINGS ${ROTAVIX_PACKAGING_DIR}/changelog.Debian ROTAVIX_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT ROTAVIX_CHANGELOG_TOP MATCHES "^rotavix \\(([^-)]+)-([^)]+)\\) ")
  message(FATAL_ERROR "packaging/changelog.Debian does not begin with an entry 'rotavix (VERSION-REVISION) ...'")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog.Debian's latest entry is for ${CMAKE_MATCH_1}, the project is "
                      "${PROJECT_VERSION}: add an entry for ${PROJECT_VERSION}.")
endif()
set(CPACK_DEBIAN_PACKAGE_RELEASE ${CMAKE_MATCH_2})
set(ROTAVIX_DEB_CHANGELOG ${ROTAVIX_PACKAGING_BINARY_DIR}/changelog.Debian.gz)
rotavix_gzip(${ROTAVIX_PACKAGING_DIR}/changelog.Debian ${ROTAVIX_DEB_CHANGELOG})

# The copyright file: LICENSE's holder and terms as the Expat licence (Debian's
# name for MIT), its paragraphs indented and separated by " .".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE ROTAVIX_LICENSE)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" ROTAVIX_COPYRIGHT "${ROTAVIX_LICENSE}")
set(ROTAVIX_COPYRIGHT ${CMAKE_MATCH_1})
string(FIND "${ROTAVIX_LICENSE}" "Permission is hereby granted" ROTAVIX_TERMS_START)
string(SUBSTRING "${ROTAVIX_LICENSE}" ${ROTAVIX_TERMS_START} -1 ROTAVIX_LICENSE_TERMS)
string(STRIP "${ROTAVIX_LICENSE_TERMS}" ROTAVIX_LICENSE_TERMS)
string(REPLACE "\n\n" "\n.\n" ROTAVIX_LICENSE_TERMS "${ROTAVIX_LICENSE_TERMS}")
string(REPLACE "\n" "\n " ROTAVIX_LICENSE_TERMS " ${ROTAVIX_LICENSE_TERMS}")
set(ROTAVIX_DEB_COPYRIGHT ${ROTAVIX_PACKAGING_BINARY_DIR}/copyright)
configure_file(${ROTAVIX_PACKAGING_DIR}/copyright.in ${ROTAVIX_DEB_COPYRIGHT} @ONLY)

# rotavix_deb_package(COMPONENT PACKAGE SECTION DESCRIPTION): the install
# component COMPONENT becomes the package PACKAGE, with its copyright file and
# changelog (installed only into packages, not by cmake --install).
# DESCRIPTION is the synopsis, then the long text in lines of at most 79
# characters, which CPack indents by one space.
function(rotavix_deb_package component package section description)
  string(TOUPPER ${component} id)
  set(CPACK_DEBIAN_${id}_PACKAGE_NAME ${package} PARENT_SCOPE)
  set(CPACK_DEBIAN_${id}_PACKAGE_SECTION ${section} PARENT_SCOPE)
  set(CPACK_DEBIAN_${id}_DESCRIPTION "${description}" PARENT_SCOPE)
  set(CPACK_COMPONENTS_ALL ${CPACK_COMPONENTS_ALL} ${component} PARENT_SCOPE)
  install(FILES ${ROTAVIX_DEB_COPYRIGHT} ${ROTAVIX_DEB_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package}
          COMPONENT ${component} EXCLUDE_FROM_ALL)
endfunction()

set(CPACK_COMPONENTS_ALL)
rotavix_deb_package(programs rotavix science [[
exact converter between Euler angles and quaternions
A small desktop window and a command-line tool, rotavix-convert, that
convert a rotation between three Euler angles (Z, Y, X, in degrees) and a
quaternion. Every value is held in single precision and every step is
computed in x87 extended precision, so every printed digit and sign is
fixed. rotavix-convert converts one rotation from its command line or
batches from standard input, on every core, with the same bytes.]])
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_RECOMMENDS "fonts-dejavu-core")

rotavix_deb_package(shlib librotavix1 libs [[
exact Euler angle and quaternion conversions (shared library)
The shared library librotavix.so.1 with a C interface: the conversions of
the Rotavix window, digit for digit, from texts or numbers, with results in
plain structs and fixed text buffers, and batches over caller-owned arrays
on threads, with per-row flags and report and fault codes.]])
# The shlibs file (librotavix 1 librotavix1 (>= 1.2.0-1)), and the ldconfig
# trigger in place of the scripts CPack writes (ldconfig_trigger.cmake).
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_POST_BUILD_SCRIPTS ${ROTAVIX_PACKAGING_DIR}/ldconfig_trigger.cmake)

rotavix_deb_package(dev librotavix-dev libdevel [[
exact Euler angle and quaternion conversions (development files)
The headers rotavix/rotavix.h (C) and rotavix/rotavix.hpp (C++17 and later,
inline over the C interface), the link to librotavix.so.1 and the static
library librotavix.a, with the CMake package Rotavix (targets
Rotavix::rotavix and Rotavix::rotavix_static) and the pkg-config module
rotavix.]])
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS
    "librotavix1 (= ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}), libstdc++-12-dev | libstdc++-dev")
# Up to 1.1.0 the same files were in rotavix-dev.
set(CPACK_DEBIAN_DEV_PACKAGE_BREAKS "rotavix-dev (<< 1.2.0)")
set(CPACK_DEBIAN_DEV_PACKAGE_REPLACES "rotavix-dev (<< 1.2.0)")

if(TARGET rotavix_python)
  rotavix_deb_package(python python3-rotavix python [[
exact Euler angle and quaternion conversions (Python 3 module)
The module rotavix: the conversions of the Rotavix window, digit for digit,
for scripts, and array functions over numpy arrays with per-row masks.]])
  # The module is built for one minor version of Python.
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS "${ROTAVIX_PYTHON_DEPENDS}")
endif()
include(CPack)
