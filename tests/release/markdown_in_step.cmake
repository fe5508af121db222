# The repository's Markdown reads well as it stands on a web page: its parts
# (cmake/BrennikGuideParts.cmake) are written as the build would write them for
# a reader of the repository, for the worker counts the build has now, and no
# placeholder or build marker shows. -DSOURCE_DIR=<repo> -DVERSION=<version>
# -DWORKER_COUNTS=<counts parted by commas> -DREPORT_PLACE=<the project's default>
# With -DUPDATE=ON it writes the parts into the files instead (after a worker
# count was added, say): cmake -DUPDATE=ON ... -P tests/release/markdown_in_step.cmake
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" WORKER_COUNTS "${WORKER_COUNTS}")
include(${SOURCE_DIR}/cmake/BrennikGuideParts.cmake)
set(BRENNIK_GUIDE_VERSION ${VERSION})
set(BRENNIK_GUIDE_COUNTS ${WORKER_COUNTS})
set(BRENNIK_GUIDE_REPORT_PLACE "${REPORT_PLACE}")

# file | language of its parts
set(files "docs/guide-ja.md|ja" "docs/guide-en.md|en" "release/choose.md|ja" "README.md|en")
set(stale)
foreach(entry IN LISTS files)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 file)
  list(GET entry 1 lang)
  file(READ ${SOURCE_DIR}/${file} text)
  string(FIND "${text}" "<!-- part " at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${file} has no parts written by the build")
  endif()
  brennik_guide_expand("${text}" ${lang} web expected)
  if(NOT text STREQUAL expected)
    if(UPDATE)
      file(WRITE ${SOURCE_DIR}/${file} "${expected}")
      message(STATUS "markdown_in_step: wrote the parts of ${file}")
    else()
      list(APPEND stale ${file})
    endif()
  endif()
  # No placeholder, no marker of the old blocks, and the first screen of a
  # real body's guide only (a test build's says so in bold).
  if(expected MATCHES "@[A-Z_]+@|<!-- /?(test|body)-build -->|[*][*](This is a TEST BUILD|これはテスト用のビルド)")
    message(FATAL_ERROR "${file} shows \"${CMAKE_MATCH_0}\" on a web page")
  endif()
endforeach()
if(stale)
  string(REPLACE ";" "," counts_text "${WORKER_COUNTS}")
  message(FATAL_ERROR "the parts of ${stale} are not what the build writes for the worker "
                      "counts ${WORKER_COUNTS}; write them with\n  cmake -DUPDATE=ON "
                      "-DSOURCE_DIR=. -DVERSION=${VERSION} -DWORKER_COUNTS=${counts_text} "
                      "-DREPORT_PLACE=${REPORT_PLACE} -P tests/release/markdown_in_step.cmake")
endif()
message(STATUS "markdown_in_step: every part as the build writes it")
