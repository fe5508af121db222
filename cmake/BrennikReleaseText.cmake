# How a text of the repository becomes the file a release archive holds. Used by
# the build (cmake/BrennikRelease.cmake) and by the archive check, so both mean
# the same file.
#
# brennik_release_text_content(<source> <out> [BOM] [CONFIGURE]): the text of a
# file that ships as it is written:
# - CRLF line ends, because the users are on Windows and cmd.exe reads a batch
#   file with bare LF line ends unreliably.
# - BOM: a UTF-8 byte order mark first, so that older text editors on a Japanese
#   system do not take a text for Shift-JIS.
# - CONFIGURE: @NAME@ replaced by the value of the CMake variable NAME (the
#   install helper's worker count and the rest).
#
# brennik_guide_markdown(<source> <ja|en> <test build: bool> <out>): a guide's
# Markdown (or the choice text's) with its parts written for this build, a test
# build or one for a real body (cmake/BrennikGuideParts.cmake, which reads the
# BRENNIK_GUIDE_* variables of the caller). The program tools/guide_text makes
# the plain text that ships from it.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/BrennikGuideParts.cmake)

function(brennik_release_text_content source out)
  cmake_parse_arguments(PARSE_ARGV 2 arg "BOM;CONFIGURE" "" "")
  # file(READ) drops CR characters: every line end comes back as a bare LF.
  file(READ ${source} text)
  if(arg_CONFIGURE)
    string(CONFIGURE "${text}" text @ONLY)
  endif()
  string(REPLACE "\n" "\r\n" text "${text}")
  if(arg_BOM)
    string(ASCII 239 187 191 bom)
    string(PREPEND text "${bom}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(brennik_guide_markdown source lang test_build out)
  file(READ ${source} text)
  if(test_build)
    set(mode test)
  else()
    set(mode body)
  endif()
  brennik_guide_expand("${text}" ${lang} ${mode} text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
