# The archives' names for bodies other than the test body: the short,
# file-name-safe form of a name text, the override, and the test build.
# -DSOURCE_DIR=<repo>
cmake_minimum_required(VERSION 3.25)
include(${SOURCE_DIR}/cmake/BrennikBodyName.cmake)

# name text | second text | override | expected stem
set(cases
  "Tarvex|Tarvex 1.0 test body||Brennik-1.0.0-TEST-BUILD"
  "Tarvex|Tarvex 1.1||Brennik-1.0.0-for-Tarvex"
  "Tarvex|Tarvex 1.0 test body (patched)||Brennik-1.0.0-for-Tarvex"
  "My Filter (v2)|x||Brennik-1.0.0-for-My-Filter-v2"
  "  *Glow* & Blur!  |x||Brennik-1.0.0-for-Glow-Blur"
  "ぼかしフィルタ Pro|x|BokashiPro|Brennik-1.0.0-for-BokashiPro"
  "ぼかし|x|Bokashi|Brennik-1.0.0-for-Bokashi"
  "a.b_c-d.|x||Brennik-1.0.0-for-a.b_c-d"
  "An extremely long filter name that goes on|x||Brennik-1.0.0-for-An-extremely-long-filter-name-th")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 name)
  list(GET case 1 second)
  list(GET case 2 override)
  list(GET case 3 expected)
  brennik_release_stem(1.0.0 "${name}" "${second}" "${override}" stem)
  if(NOT stem STREQUAL expected)
    message(FATAL_ERROR "\"${name}\" / \"${second}\" / \"${override}\" gave ${stem}, expected ${expected}")
  endif()
endforeach()

# A name with nothing file-name-safe in it, one that would lose its characters
# beyond ASCII (and with them name another body), and an unsafe override, stop
# the configure step with a message naming the way out.
foreach(refused "ぼかし||BRENNIK_BODY_FILE_NAME" "ノイズ除去 Pro||BRENNIK_BODY_FILE_NAME"
                "Glow – soft||is not all ASCII" "x|bad name|not a safe file-name part"
                "x|trailing.|not a safe file-name part")
  string(REPLACE "|" ";" refused "${refused}")
  list(GET refused 0 name)
  list(GET refused 1 override)
  list(GET refused 2 saying)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${SOURCE_DIR} "-DNAME=${name}" "-DOVERRIDE=${override}"
            -P ${CMAKE_CURRENT_LIST_DIR}/body_name_refusal.cmake
    RESULT_VARIABLE failed ERROR_VARIABLE said)
  if(NOT failed)
    message(FATAL_ERROR "\"${name}\" / \"${override}\" was not refused")
  endif()
  string(FIND "${said}" "${saying}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "refusing \"${name}\" / \"${override}\" did not say \"${saying}\":\n${said}")
  endif()
endforeach()
message(STATUS "body_name_test: every case checked")
