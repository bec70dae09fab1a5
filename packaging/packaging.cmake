# Installing as a Linux desktop program, and the .deb packages that CPack
# builds from the same rules: rotavix (rotavix and rotavix-convert in bin/, the
# desktop entry "Rotavix" and its icon in the hicolor theme), rotavix-dev (the
# library's header, archive, CMake and pkg-config files) and python3-rotavix
# (the Python module). The desktop entry's name is the
# application's desktop file name, which Qt gives the windows as their X11
# class and Wayland app id.
include(GNUInstallDirs)

if(TARGET rotavix)
  set(ROTAVIX_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
  install(FILES ${ROTAVIX_PACKAGING_DIR}/Rotavix.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  file(GLOB ROTAVIX_ICON_PNGS ${ROTAVIX_PACKAGING_DIR}/icons/rotavix-*.png)
  foreach(png ${ROTAVIX_ICON_PNGS})
    string(REGEX REPLACE ".*rotavix-([0-9]+)\\.png$" "\\1" size ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME Rotavix.png)
  endforeach()
  install(FILES ${ROTAVIX_PACKAGING_DIR}/icons/rotavix.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME Rotavix.svg)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rotavix)
set(CPACK_PACKAGE_VENDOR "Rotavix developers")
set(CPACK_PACKAGE_CONTACT "Rotavix developers <rotavix@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Exact converter between Euler angles and quaternions")
set(CPACK_PACKAGE_DESCRIPTION
    "A small desktop window and a command-line tool, rotavix-convert, that convert a rotation between three Euler angles (Z, Y, X, in degrees) and a quaternion, with single-precision results computed in x87 extended precision.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
# The libraries the programs link come from dpkg-shlibdeps; Qt's platform
# plugins (libqt6gui6 ships xcb and offscreen) are loaded at run time and are
# in the shared libraries' own package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_RECOMMENDS "fonts-dejavu-core")

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL programs dev)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME rotavix)
set(CPACK_COMPONENT_PROGRAMS_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}\n ${CPACK_PACKAGE_DESCRIPTION}")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME rotavix-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libstdc++-12-dev | libstdc++-dev")
set(CPACK_COMPONENT_DEV_DESCRIPTION
    "Exact Euler angle and quaternion conversions: C++ library\n The header rotavix/rotavix.h and the static library librotavix.a, with the CMake package Rotavix (target Rotavix::rotavix) and the pkg-config module rotavix: the conversions of the Rotavix window, digit for digit, from texts or numbers, and batches on threads.")

if(TARGET rotavix_python)
  list(APPEND CPACK_COMPONENTS_ALL python)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-rotavix)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
  # The module is built for one minor version of Python.
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS "${ROTAVIX_PYTHON_DEPENDS}")
  set(CPACK_COMPONENT_PYTHON_DESCRIPTION
      "Exact Euler angle and quaternion conversions: Python module\n import rotavix: the conversions of the Rotavix window, digit for digit, for scripts, and array functions over numpy arrays with per-row masks.")
endif()
include(CPack)
