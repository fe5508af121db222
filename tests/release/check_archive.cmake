# Checks one release archive: exactly the expected entries under one top
# folder, the plug-in byte for byte the deliverable it was made for, and every
# text the source file with CRLF line ends (and a byte order mark on the guides).
# -DARCHIVE=<zip> -DTOP=<folder> -DPLUGIN=<deliverable> -DSOURCE_DIR=<repo>
# -DSCRATCH=<directory to extract into>
cmake_minimum_required(VERSION 3.25)

set(texts
  "install-copies.cmd|release/install-copies.cmd|PLAIN"
  "guide-ja.txt|docs/guide-ja.md|BOM"
  "guide-en.txt|docs/guide-en.md|BOM"
  "LICENSE.txt|LICENSE|PLAIN")

set(expected ${TOP}/Brennik.auf)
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

string(ASCII 239 187 191 bom)
foreach(entry IN LISTS texts)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 name)
  list(GET entry 1 source)
  list(GET entry 2 mark)
  # file(READ) drops CR characters, so the comparison is made on the files.
  file(READ ${SOURCE_DIR}/${source} text)
  string(REPLACE "\n" "\r\n" text "${text}")
  if(mark STREQUAL "BOM")
    string(PREPEND text "${bom}")
  endif()
  file(WRITE ${SCRATCH}/expected-${name} "${text}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${unpacked}/${name}
                          ${SCRATCH}/expected-${name}
                  RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${name} in ${ARCHIVE} is not ${source} with CRLF line ends (${mark})")
  endif()
endforeach()
message(STATUS "${ARCHIVE}: ${entries}")
message(STATUS "check_archive: every entry checked")
