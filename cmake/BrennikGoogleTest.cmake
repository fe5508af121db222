# GoogleTest from Debian's source package, built for the cross target.
set(BRENNIK_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest source tree")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${BRENNIK_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
include(GoogleTest)

# The main of every test program (see the file for why it is not GoogleTest's).
add_library(brennik_test_main STATIC ${PROJECT_SOURCE_DIR}/tests/main/test_main.cpp
                                     ${PROJECT_SOURCE_DIR}/tests/main/crash_end.cpp)
brennik_target_defaults(brennik_test_main)
target_link_libraries(brennik_test_main PUBLIC GTest::gtest)

# Every test passes only when its program ran to its own end: a fatal error or a
# crash can end a Wine process with exit code 0, so CTest is told to look for the
# closing line that tools/run-to-end.sh prints after checking both.
set(BRENNIK_RUN_TO_END ${PROJECT_SOURCE_DIR}/tools/run-to-end.sh)
set(BRENNIK_RAN_TO_END_LINE "run-to-end: RAN TO END")

# A test program of the project: warnings on, run times static, discovered under
# Wine when CTest starts (a fresh prefix is too slow for discovery at build time).
# brennik_add_test_exe(<name> <source>... [WINE_ENVIRONMENT <NAME=value>...]):
# the variables are set for the Wine process itself, where Wine reads its
# locale from (the Windows environment of a running program cannot change it).
function(brennik_add_test_exe name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "WINE_ENVIRONMENT")
  add_executable(${name} ${arg_UNPARSED_ARGUMENTS})
  brennik_target_defaults(${name})
  target_link_libraries(${name} PRIVATE brennik_test_main)
  set(emulator ${CMAKE_CROSSCOMPILING_EMULATOR})
  if(arg_WINE_ENVIRONMENT)
    set(emulator /usr/bin/env ${arg_WINE_ENVIRONMENT} ${emulator})
  endif()
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
                        "${BRENNIK_RUN_TO_END};--gtest;${emulator}")
  # NO_PRETTY_VALUES: a test's own name says which case it is; the values
  # GoogleTest would print after it are raw bytes.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
                       PROPERTIES TIMEOUT 600
                                  PASS_REGULAR_EXPRESSION "${BRENNIK_RAN_TO_END_LINE}")
endfunction()

# A test that is not a GoogleTest program: it passes when it exits 0 and printed
# LAST_LINE.
function(brennik_add_plain_test name last_line)
  add_test(NAME ${name} COMMAND ${BRENNIK_RUN_TO_END} "--last-line=${last_line}" ${ARGN})
  set_tests_properties(${name} PROPERTIES
                       PASS_REGULAR_EXPRESSION "${BRENNIK_RAN_TO_END_LINE}")
endfunction()
