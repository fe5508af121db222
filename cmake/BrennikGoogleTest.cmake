# GoogleTest from Debian's source package, built for the cross target.
set(BRENNIK_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest source tree")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${BRENNIK_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
include(GoogleTest)

# The time limits of a test, one per layer, all made from one number:
# - a part of a test: the fixture's watchdogs (tests/fixture/watchdog.h), each
#   below the program's limit, name the part that hung;
# - the test program: its test main ends it BRENNIK_TEST_LIMIT_S after it
#   started with "a hang" and the name of the test that still ran. The longest
#   test takes under a minute on a loaded machine (the randomised endurance
#   play of w8), so three minutes leave it room on a slow one, and a hang
#   costs one test three minutes, not the run hours;
# - the process from outside: tools/run-to-end.sh ends the program and what it
#   started BRENNIK_TEST_LIMIT_S + 20 s after it started (the test main may
#   wait up to 10 s more for threads to end), for a program that cannot end
#   itself: a plain test's script, a stuck test main, a process that does not
#   end after its last line;
# - CTest: BRENNIK_TEST_LIMIT_S + 60 s, reached only if the wrapper itself
#   hangs.
# A hang or a thread left running stops the rest of the run (the stop file).
set(BRENNIK_TEST_LIMIT_S 180 CACHE STRING "The longest one test program may run, in seconds")
math(EXPR BRENNIK_CTEST_TIMEOUT_S "${BRENNIK_TEST_LIMIT_S} + 60")

# The main of every test program (see the file for why it is not GoogleTest's).
add_library(brennik_test_main STATIC ${PROJECT_SOURCE_DIR}/tests/main/test_main.cpp
                                     ${PROJECT_SOURCE_DIR}/tests/main/crash_end.cpp)
brennik_target_defaults(brennik_test_main)
target_link_libraries(brennik_test_main PUBLIC GTest::gtest)
target_compile_definitions(brennik_test_main PRIVATE BRENNIK_TEST_LIMIT_S=${BRENNIK_TEST_LIMIT_S})

# Every test passes only when its program ran to its own end: a fatal error or a
# crash can end a Wine process with exit code 0, so tools/run-to-end.sh checks
# the exit code and the closing lines, and its exit code is the test's one
# verdict.
set(BRENNIK_RUN_TO_END ${PROJECT_SOURCE_DIR}/tools/run-to-end.sh)
# The first test that meets a hang or a thread left running writes this file;
# every test after it fails at once, naming that first failure, and the tests
# still running are ended. The test test_run_starts removes it as every run
# begins (every test requires it).
set(BRENNIK_TEST_STOP_FILE ${CMAKE_BINARY_DIR}/test-run-stopped.txt)
set(BRENNIK_RUN_TO_END_OPTIONS --limit=${BRENNIK_TEST_LIMIT_S} --stop-file=${BRENNIK_TEST_STOP_FILE})
add_test(NAME test_run_starts COMMAND ${CMAKE_COMMAND} -E rm -f ${BRENNIK_TEST_STOP_FILE})
set_tests_properties(test_run_starts PROPERTIES FIXTURES_SETUP brennik_test_run)
set(BRENNIK_TEST_PROPERTIES TIMEOUT ${BRENNIK_CTEST_TIMEOUT_S} FIXTURES_REQUIRED brennik_test_run)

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
                        "${BRENNIK_RUN_TO_END};${BRENNIK_RUN_TO_END_OPTIONS};--gtest;${emulator}")
  # NO_PRETTY_VALUES: a test's own name says which case it is; the values
  # GoogleTest would print after it are raw bytes.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
                       PROPERTIES ${BRENNIK_TEST_PROPERTIES})
endfunction()

# A test that is not a GoogleTest program: it passes when it exits 0 and printed
# LAST_LINE.
function(brennik_add_plain_test name last_line)
  add_test(NAME ${name} COMMAND ${BRENNIK_RUN_TO_END} ${BRENNIK_RUN_TO_END_OPTIONS}
                                --name=${name} "--last-line=${last_line}" ${ARGN})
  set_tests_properties(${name} PROPERTIES ${BRENNIK_TEST_PROPERTIES})
endfunction()
