# Sourced by the tools: the build's own Wine prefix, started with its output
# detached. Wine's helper processes inherit the first Wine process's stdout and
# stderr; if CTest's pipes were those, CTest would wait on them for ever.
: "${BUILD_DIR:=build}"
export WINEPREFIX="$(cd "$BUILD_DIR" && pwd)/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

wine_start() {
  # The server needs its prefix directory; a persistent server (-p) saves every
  # later Wine process a server start of its own.
  mkdir -p "$WINEPREFIX"
  wineserver -p </dev/null >/dev/null 2>&1 || true
  if ! wine wineboot -i </dev/null >/dev/null 2>&1; then
    echo "Wine could not set up its prefix in $WINEPREFIX" >&2
    return 1
  fi
}

wine_stop() {
  wineserver -k </dev/null >/dev/null 2>&1 || true
}
