# For Windows, one zip that CPack makes, rotavix-VERSION-win64.zip: the
# window (when this build has it) and the converter side by side in bin/,
# each a single .exe that needs no DLL beside it, and the licence.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt COMPONENT programs)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_VENDOR "The Rotavix developers")
set(CPACK_PACKAGE_FILE_NAME rotavix-${PROJECT_VERSION}-win64)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)  # unpacks into rotavix-VERSION-win64/
set(CPACK_COMPONENTS_ALL programs)
set(CPACK_STRIP_FILES ON)
include(CPack)
