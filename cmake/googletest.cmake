# GoogleTest: the installed one, or, in a cross build, Debian's sources
# (libgtest-dev puts them in /usr/src/googletest) built for the target.
if(CMAKE_CROSSCOMPILING)
  set(ROTAVIX_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for a cross build")
  if(NOT EXISTS ${ROTAVIX_GTEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "A cross build compiles GoogleTest from source, which was not found in "
                        "${ROTAVIX_GTEST_SOURCE}: install libgtest-dev or set ROTAVIX_GTEST_SOURCE.")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${ROTAVIX_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  # Its warnings are not ours to fix. It names its targets GTest::gtest and
  # GTest::gtest_main itself, as the installed package does.
  target_compile_options(gtest PRIVATE -w)
  target_compile_options(gtest_main PRIVATE -w)
else()
  find_package(GTest REQUIRED)
endif()
