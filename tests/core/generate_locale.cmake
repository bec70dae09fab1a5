# Compiles one locale with localedef into OUTPUT (a directory) unless it is
# already there. Needs the locale sources of Debian's locales package.
if(EXISTS ${OUTPUT}/LC_NUMERIC)
  return()
endif()
if(NOT LOCALEDEF)
  message(FATAL_ERROR "localedef not found: cannot generate a decimal-comma locale for the locale tests")
endif()
get_filename_component(parent ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${parent})
execute_process(COMMAND ${LOCALEDEF} -c -i de_DE -f UTF-8 ${OUTPUT}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT EXISTS ${OUTPUT}/LC_NUMERIC)
  message(FATAL_ERROR "localedef could not build de_DE.UTF-8 into ${OUTPUT} (status ${result}): ${output}\n"
                      "Install Debian's locales package, which has the locale sources.")
endif()
