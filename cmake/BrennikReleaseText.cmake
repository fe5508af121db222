# How a text of the repository becomes the file a release archive holds. Used by
# the build (cmake/BrennikRelease.cmake) and by the archive check, so both mean
# the same file.
#
# brennik_release_text_content(<source> <out> [BOM] [CONFIGURE] [TEST_BUILD <bool>])
#
# - CRLF line ends, because the users are on Windows and cmd.exe reads a batch
#   file with bare LF line ends unreliably.
# - BOM: a UTF-8 byte order mark first, so that older text editors on a Japanese
#   system do not take the guides for Shift-JIS.
# - CONFIGURE: @NAME@ replaced by the value of the CMake variable NAME (the
#   body's texts, the worker count), and the build's variant of each marked
#   block kept: lines between "<!-- test-build -->" and "<!-- /test-build -->"
#   stay in a test build only, lines between "<!-- body-build -->" and
#   "<!-- /body-build -->" in a build for a real body only; the marker lines go.
function(brennik_release_text_content source out)
  cmake_parse_arguments(PARSE_ARGV 2 arg "BOM;CONFIGURE" "TEST_BUILD" "")
  # file(READ) drops CR characters: every line end comes back as a bare LF.
  file(READ ${source} text)
  if(arg_CONFIGURE)
    if(arg_TEST_BUILD)
      set(kept test-build)
      set(dropped body-build)
    else()
      set(kept body-build)
      set(dropped test-build)
    endif()
    # A block holds no "<", so a block ends at its own closing marker.
    string(REGEX REPLACE "<!-- ${dropped} -->\n[^<]*<!-- /${dropped} -->\n" "" text "${text}")
    string(REPLACE "<!-- ${kept} -->\n" "" text "${text}")
    string(REPLACE "<!-- /${kept} -->\n" "" text "${text}")
    string(CONFIGURE "${text}" text @ONLY)
  endif()
  string(REPLACE "\n" "\r\n" text "${text}")
  if(arg_BOM)
    string(ASCII 239 187 191 bom)
    string(PREPEND text "${bom}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
