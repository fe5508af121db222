# Checks one release archive: its name and its top folder name the body the
# build is made for (or say that it is a test build), it holds exactly the
# expected entries under that folder, the plug-in is byte for byte the
# deliverable it was made for, every text is its source file in the form it
# ships in, and each guide's first screen names the body with both its texts.
# -DARCHIVE=<zip> -DWORKERS=<n> -DVERSION=<project version> -DPLUGIN=<deliverable>
# -DSOURCE_DIR=<repo> -DSCRATCH=<directory to extract into>
# -DBRENNIK_BODY_NAME_TEXT=<text> -DBRENNIK_BODY_SECOND_TEXT=<text>
# -DBRENNIK_BODY_FILE_NAME=<override or empty> -DWORKER_COUNTS=<every build's count, parted by commas>
# -DREPORT_PLACE=<where reports go> -DGUIDE_TEXT=<the guides' text program, tools/guide_text>
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" WORKER_COUNTS "${WORKER_COUNTS}")
include(${SOURCE_DIR}/cmake/BrennikBodyName.cmake)
include(${SOURCE_DIR}/cmake/BrennikReleaseText.cmake)

# The archive's own name, read from the file and not from the build's
# variables: a test build says so, any other names its body after "for-".
get_filename_component(archive_name ${ARCHIVE} NAME)
brennik_is_test_build("${BRENNIK_BODY_NAME_TEXT}" "${BRENNIK_BODY_SECOND_TEXT}" test_build)
if(test_build)
  set(name_pattern "^Brennik-${VERSION}-TEST-BUILD-w${WORKERS}[.]zip$")
else()
  brennik_body_file_name("${BRENNIK_BODY_NAME_TEXT}" "${BRENNIK_BODY_FILE_NAME}" short)
  set(name_pattern "^Brennik-${VERSION}-for-${short}-w${WORKERS}[.]zip$")
endif()
if(NOT archive_name MATCHES "${name_pattern}")
  message(FATAL_ERROR "archive name ${archive_name} does not match ${name_pattern}")
endif()
string(REGEX REPLACE "[.]zip$" "" TOP "${archive_name}")
string(REGEX REPLACE "-w${WORKERS}$" "" BRENNIK_RELEASE_STEM "${TOP}")

# name in the archive | source | form
set(texts
  "install-copies.cmd|release/install-copies.cmd|CONFIGURE"
  "guide-ja.txt|docs/guide-ja.md|GUIDE,ja"
  "guide-en.txt|docs/guide-en.md|GUIDE,en"
  "LICENSE.txt|LICENSE|PLAIN")

set(expected ${TOP}/Brennik.auf ${TOP}/error-box.png)
foreach(entry IN LISTS texts)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 name)
  list(APPEND expected ${TOP}/${name})
endforeach()
list(SORT expected)

execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${ARCHIVE}
                OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot list ${ARCHIVE}")
endif()
string(STRIP "${listing}" listing)
string(REPLACE "\n" ";" entries "${listing}")
list(SORT entries)
if(NOT entries STREQUAL expected)
  message(FATAL_ERROR "${ARCHIVE} holds\n  ${entries}\nexpected\n  ${expected}")
endif()

file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${ARCHIVE}
                WORKING_DIRECTORY ${SCRATCH} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot extract ${ARCHIVE}")
endif()
set(unpacked ${SCRATCH}/${TOP})

execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${unpacked}/Brennik.auf ${PLUGIN}
                RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "Brennik.auf in ${ARCHIVE} is not ${PLUGIN}")
endif()

set(BRENNIK_WORKERS ${WORKERS})
set(BRENNIK_TEST_BUILD ${test_build})
set(most 0)
foreach(n IN LISTS WORKER_COUNTS)
  if(n GREATER most)
    set(most ${n})
  endif()
endforeach()
set(BRENNIK_MOST_WORKERS ${most})
list(JOIN WORKER_COUNTS " " BRENNIK_BUILD_COUNTS)
set(others)
foreach(entry IN LISTS expected)
  string(REGEX REPLACE "^[^/]*/" "" entry "${entry}")
  if(NOT entry MATCHES "^(Brennik[.]auf|install-copies[.]cmd)$")
    list(APPEND others ${entry})
  endif()
endforeach()
file(READ ${SOURCE_DIR}/release/install-copies.cmd helper)
string(REPLACE "@BRENNIK_WORKERS@" "${WORKERS}" helper "${helper}")
string(REPLACE "@BRENNIK_RELEASE_STEM@" "${BRENNIK_RELEASE_STEM}" helper "${helper}")
string(REPLACE "@BRENNIK_TEST_BUILD@" "${test_build}" helper "${helper}")
string(REPLACE "@BRENNIK_MOST_WORKERS@" "${most}" helper "${helper}")
list(JOIN WORKER_COUNTS " " counts_text)
string(REPLACE "@BRENNIK_BUILD_COUNTS@" "${counts_text}" helper "${helper}")
file(STRINGS ${unpacked}/install-copies.cmd files_line REGEX "^set \"BRENNIK_ARCHIVE_FILES=")
string(REGEX REPLACE "^set \"BRENNIK_ARCHIVE_FILES=(.*)\"$" "\\1" shipped_others "${files_line}")
string(REPLACE " " ";" shipped_others "${shipped_others}")
string(REPLACE ";" " " BRENNIK_ARCHIVE_FILES "${shipped_others}")
list(SORT shipped_others)
list(SORT others)
if(NOT shipped_others STREQUAL others)
  message(FATAL_ERROR "install-copies.cmd in ${ARCHIVE} knows an archive by ${shipped_others}, "
                      "but the archive holds ${others} besides the plug-in and the helper")
endif()
set(BRENNIK_GUIDE_VERSION ${VERSION})
set(BRENNIK_GUIDE_COUNTS ${WORKER_COUNTS})
set(BRENNIK_GUIDE_STEM ${BRENNIK_RELEASE_STEM})
set(BRENNIK_GUIDE_NAME "${BRENNIK_BODY_NAME_TEXT}")
set(BRENNIK_GUIDE_SECOND "${BRENNIK_BODY_SECOND_TEXT}")
set(BRENNIK_GUIDE_REPORT_PLACE "${REPORT_PLACE}")
foreach(entry IN LISTS texts)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 name)
  list(GET entry 1 source)
  list(GET entry 2 form)
  string(REPLACE "PLAIN" "" form "${form}")
  string(REPLACE "," ";" form "${form}")
  if(form MATCHES "^GUIDE;(ja|en)$")
    # The guide's Markdown with this build's parts, made plain text by the
    # program the build uses.
    brennik_guide_markdown(${SOURCE_DIR}/${source} ${CMAKE_MATCH_1} ${test_build} markdown)
    file(WRITE ${SCRATCH}/expected-${name}.md "${markdown}")
    execute_process(COMMAND ${GUIDE_TEXT} ${SCRATCH}/expected-${name}.md ${SCRATCH}/expected-${name}
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "${GUIDE_TEXT} could not make the text of ${source}")
    endif()
  else()
    brennik_release_text_content(${SOURCE_DIR}/${source} text ${form})
    # file(READ) drops CR characters, so the comparison is made on the files.
    file(WRITE ${SCRATCH}/expected-${name} "${text}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${unpacked}/${name}
                          ${SCRATCH}/expected-${name}
                  RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${name} in ${ARCHIVE} is not ${source} in its shipped form (${form})")
  endif()
  file(READ ${unpacked}/${name} shipped)
  if(shipped MATCHES "@BRENNIK_[A-Z_]*@|<!-- /?(test|body)-build -->")
    message(FATAL_ERROR "${name} in ${ARCHIVE} still holds a build marker: ${CMAKE_MATCH_0}")
  endif()
endforeach()

# The picture of the error box is the committed one, and a PNG of a box.
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${unpacked}/error-box.png
                        ${SOURCE_DIR}/docs/error-box.png RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "error-box.png in ${ARCHIVE} is not docs/error-box.png")
endif()
file(READ ${unpacked}/error-box.png png LIMIT 24 HEX)
string(SUBSTRING "${png}" 0 16 signature)
string(SUBSTRING "${png}" 32 8 width)
string(SUBSTRING "${png}" 40 8 height)
math(EXPR width "0x${width}")
math(EXPR height "0x${height}")
if(NOT signature STREQUAL "89504e470d0a1a0a" OR width LESS 200 OR height LESS 100)
  message(FATAL_ERROR "error-box.png in ${ARCHIVE} is no PNG picture of a box (${width} x ${height})")
endif()

# The install helper carries this archive's worker count and name, whether it
# is a test build, every build's worker count, the largest of them and the archive's other
# files, written in by the build: byte for byte its source (code page 932) with
# those replaced and CRLF line ends, and nothing else touched.
string(REPLACE "@BRENNIK_ARCHIVE_FILES@" "${BRENNIK_ARCHIVE_FILES}" helper "${helper}")
string(REPLACE "\n" "\r\n" helper "${helper}")
file(WRITE ${SCRATCH}/expected-helper "${helper}")
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${unpacked}/install-copies.cmd
                        ${SCRATCH}/expected-helper RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "install-copies.cmd in ${ARCHIVE} is not its source with the worker "
                      "count ${WORKERS} and the name ${TOP} written in")
endif()
file(STRINGS ${unpacked}/install-copies.cmd count_line REGEX "^set \"BRENNIK_WORKERS=")
if(NOT count_line STREQUAL "set \"BRENNIK_WORKERS=${WORKERS}\"")
  message(FATAL_ERROR "install-copies.cmd in ${ARCHIVE} sets the worker count by ${count_line}")
endif()

# What a user sees first when opening a guide: its first 25 lines name the body
# by both its texts, and say whether this is a test build.
foreach(guide guide-ja.txt guide-en.txt)
  file(STRINGS ${unpacked}/${guide} lines LIMIT_COUNT 25 ENCODING UTF-8)
  string(JOIN "\n" first_screen ${lines})
  foreach(text "${BRENNIK_BODY_NAME_TEXT}" "${BRENNIK_BODY_SECOND_TEXT}")
    string(FIND "${first_screen}" ": ${text}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the first screen of ${guide} does not name the body's text \"${text}\"")
    endif()
  endforeach()
  string(FIND "${first_screen}" "TEST BUILD" at)
  if(test_build AND at EQUAL -1)
    message(FATAL_ERROR "the first screen of ${guide} does not say that this is a test build")
  elseif(NOT test_build AND NOT at EQUAL -1)
    message(FATAL_ERROR "the first screen of ${guide} calls a build for a real body a test build")
  endif()
endforeach()
message(STATUS "${ARCHIVE}: ${entries}")
message(STATUS "check_archive: every entry checked")
