#!/usr/bin/env bash
# The build's failure summary (tools/build-summary.sh) reports a diagnostic by
# its form, never a line because a file name in it holds "error": a table of
# log lines, each with what the summary must take it for.
#
#   build_summary_test.sh SUMMARY
set -u
summary=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# what | line (error, warning or none)
cases=(
  "none|[ 12%] Building CXX object CMakeFiles/brennik_core_w2.dir/base/fatal_error.cpp.obj"
  "none|[ 50%] Built target fatal_error_test"
  "none|In file included from /w/base/fatal_error.cpp:3:"
  "none|/w/tests/base/fatal_text_test.cpp:40:1: note: in expansion of macro 'TEST'"
  "none|   12 |     int error = Error;"
  "none|make[2]: *** [base/CMakeFiles/x.dir/build.make:76: base/fatal_error.cpp.obj] Error 1"
  "none|-- Error texts from base/error_texts.cpp"
  "none|/w/base/error_box.cpp: In function 'void ShowError()':"
  "error|/w/base/fatal_error.cpp:12:5: error: 'x' was not declared in this scope"
  "error|/w/base/fatal_error.cpp:12: error: expected ';'"
  "error|/w/base/fatal_error.h:4:10: fatal error: missing.h: No such file or directory"
  "error|collect2: error: ld returned 1 exit status"
  "error|i686-w64-mingw32-g++-posix: fatal error: no input files"
  "error|/usr/bin/i686-w64-mingw32-ld: CMakeFiles/a.dir/base/fatal_error.cpp.obj:fatal_error.cpp:(.text+0x1c): undefined reference to \`FatalError(int)'"
  "error|/usr/bin/i686-w64-mingw32-ld: cannot find -lerror_texts: No such file or directory"
  "error|CMake Error at cmake/BrennikGuideText.cmake:40 (message):"
  "error|  the guide's line 12 is wider than 100 columns"
  "none|"
  "warning|/w/base/fatal_error.cpp:30:9: warning: unused variable 'error' [-Wunused-variable]"
)
: >"$work/build.log"
: >"$work/errors.want"
: >"$work/warnings.want"
for c in "${cases[@]}"; do
  what=${c%%|*}
  line=${c#*|}
  printf '%s\r\n' "$line" >>"$work/build.log"  # CRs, as some tools print them
  case $what in
    error) printf '%s\n' "$line" >>"$work/errors.want" ;;
    warning) printf '%s\n' "$line" >>"$work/warnings.want" ;;
  esac
done

failures=0
for kind in errors warnings; do
  if ! "$summary" "$kind" "$work/build.log" >"$work/$kind.got"; then
    echo "build_summary_test: FAILED: the summary of $kind ended with an error"
    failures=$((failures + 1))
  elif ! diff -u "$work/$kind.want" "$work/$kind.got"; then
    echo "build_summary_test: FAILED: the summary of $kind is not the table's"
    failures=$((failures + 1))
  fi
done
if [ "$failures" -eq 0 ]; then
  echo "build_summary_test: every line taken as the table says"
fi
exit "$failures"
