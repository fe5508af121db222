#!/usr/bin/env bash
# Picks the diagnostics out of a build log, by their form alone, never by a
# word that a file name can hold too (base/fatal_error.cpp):
#
#   build-summary.sh errors LOG    the compiler's, the linker's and CMake's errors
#   build-summary.sh warnings LOG  the compiler's warnings
#
# An error: FILE:LINE[:COLUMN]: error: or fatal error: ...; the same from the
# compiler driver or collect2 without a place; a linker's unresolved or
# doubled symbol or missing library; a "CMake Error" with the indented lines
# that explain it. A warning: FILE:LINE[:COLUMN]: warning: ...
set -euo pipefail
kind=${1:-}
log=${2:-}
if [ ! -f "$log" ] || { [ "$kind" != errors ] && [ "$kind" != warnings ]; }; then
  echo "usage: build-summary.sh errors|warnings LOG" >&2
  exit 2
fi
awk -v kind="$kind" '
  { sub(/\r$/, "") }
  kind == "warnings" { if ($0 ~ /^[^ :][^:]*:[0-9]+(:[0-9]+)?: warning: /) print; next }
  cmake && /^  / { print; next }
  { cmake = 0 }
  /^CMake Error/ { cmake = 1; print; next }
  /^[^ :][^:]*:[0-9]+(:[0-9]+)?: (fatal )?error: / { print; next }
  /^[^ :]*(g\+\+|gcc|cc1|cc1plus|collect2|ld)[^ :]*: (fatal )?error: / { print; next }
  /^[^ :]*ld(\.exe)?: .*(undefined reference to|multiple definition of|cannot find -l)/ { print; next }
' "$log"
