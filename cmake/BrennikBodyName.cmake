# Which filter body a build is made for, in the forms the user meets: the
# archive's name, the version resource's description and the guide's first
# screen. Functions only, so that a script run with `cmake -P` (the naming
# test) can include it too.

# The texts of the test body in testbody/. A build with exactly these is good
# for the tests only: any real tarvex.dll fails its body check with 2812 at the
# host's first start, so such a build is called a test build wherever it is named.
set(BRENNIK_TEST_BODY_NAME_TEXT "Tarvex")
set(BRENNIK_TEST_BODY_SECOND_TEXT "Tarvex 1.0 test body")

# The tag that stands in the archive's name instead of a body name.
set(BRENNIK_TEST_BUILD_TAG "TEST-BUILD")

# Longest short form of a body's name, so that the archive's name and the
# folder unpacked from it stay readable and far from any path limit.
set(BRENNIK_BODY_FILE_NAME_MAX 32)

# brennik_is_test_build(<name text> <second text> <out>): TRUE when both texts
# are the test body's.
function(brennik_is_test_build name second out)
  if(name STREQUAL BRENNIK_TEST_BODY_NAME_TEXT AND second STREQUAL BRENNIK_TEST_BODY_SECOND_TEXT)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# brennik_body_file_name(<name text> <override> <out>): the short, file-name-safe
# form of a body's name: ASCII letters, digits, ".", "_" and "-" kept, every run
# of anything else one "-", no "-" or "." at either end, at most
# BRENNIK_BODY_FILE_NAME_MAX characters. A non-empty <override> is taken as it
# is, after the same check. A name with a character beyond ASCII (one written in
# Japanese, say) needs the override: its short form would keep only the ASCII
# part ("ノイズ除去 Pro" would become "Pro"), which names another body, so the
# configure step stops and says so.
function(brennik_body_file_name name override out)
  if(NOT override STREQUAL "")
    if(NOT override MATCHES "^[A-Za-z0-9_][A-Za-z0-9._-]*$" OR override MATCHES "[.]$")
      message(FATAL_ERROR "BRENNIK_BODY_FILE_NAME \"${override}\" is not a safe file-name part: "
                          "use ASCII letters, digits, '.', '_' and '-', not ending in '.'")
    endif()
    string(LENGTH "${override}" length)
    if(length GREATER BRENNIK_BODY_FILE_NAME_MAX)
      message(FATAL_ERROR "BRENNIK_BODY_FILE_NAME \"${override}\" is longer than "
                          "${BRENNIK_BODY_FILE_NAME_MAX} characters")
    endif()
    set(${out} "${override}" PARENT_SCOPE)
    return()
  endif()
  # Every byte below 0x80: hex digit pairs that start with 0 to 7.
  string(HEX "${name}" hex)
  if(NOT hex MATCHES "^([0-7][0-9a-f])*$")
    message(FATAL_ERROR "The body's name text \"${name}\" is not all ASCII, so the archives' names "
                        "cannot carry it: set -DBRENNIK_BODY_FILE_NAME=<ASCII name of the body>")
  endif()
  string(REGEX REPLACE "[^A-Za-z0-9._-]+" "-" short "${name}")
  string(REGEX REPLACE "^[.-]+" "" short "${short}")
  string(SUBSTRING "${short}" 0 ${BRENNIK_BODY_FILE_NAME_MAX} short)
  string(REGEX REPLACE "[.-]+$" "" short "${short}")
  if(short STREQUAL "")
    message(FATAL_ERROR "The body's name text \"${name}\" gives no file-name-safe short form: set "
                        "-DBRENNIK_BODY_FILE_NAME=<ASCII name of the body> for the archives' names")
  endif()
  set(${out} "${short}" PARENT_SCOPE)
endfunction()

# brennik_release_stem(<version> <name text> <second text> <override> <out>):
# what every archive's name starts with, the worker count following:
# Brennik-<version>-for-<short name> for a real body,
# Brennik-<version>-TEST-BUILD for the test body.
function(brennik_release_stem version name second override out)
  brennik_is_test_build("${name}" "${second}" test)
  if(test)
    set(${out} "Brennik-${version}-${BRENNIK_TEST_BUILD_TAG}" PARENT_SCOPE)
  else()
    brennik_body_file_name("${name}" "${override}" short)
    set(${out} "Brennik-${version}-for-${short}" PARENT_SCOPE)
  endif()
endfunction()

# brennik_c_text(<text> <out>): <text> as the inside of a C string literal, for
# a compile definition: a body's name may hold quotes and backslashes.
function(brennik_c_text text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
