# Sourced by the tools: the build's own Wine prefix, started with its output
# detached. Wine's helper processes inherit the first Wine process's stdout and
# stderr; if CTest's pipes were those, CTest would wait on them for ever.
: "${BUILD_DIR:=build}"
export WINEPREFIX="$(cd "$BUILD_DIR" && pwd)/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

wine_start() {
  # Wine's loader for 32-bit programs is itself a 32-bit Linux program, and a
  # kernel built or booted without 32-bit support (seen on some virtual
  # machines) refuses it with "Exec format error": say so, rather than fail
  # later at the first test.
  if ! wine --version >/dev/null 2>&1; then
    echo "Wine cannot run on this machine: its kernel refuses 32-bit programs such as" \
         "Wine's loader /usr/lib/wine/wine, so neither the tests nor the demo can run here" \
         "(the build itself is done). Use a machine that runs 32-bit Linux programs." >&2
    return 1
  fi
  # The server needs its prefix directory; a persistent server (-p) saves every
  # later Wine process a server start of its own.
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "setting up the build's own Wine prefix in $WINEPREFIX (only the first time)" >&2
  fi
  mkdir -p "$WINEPREFIX"
  wineserver -p </dev/null >/dev/null 2>&1 || true
  if ! wine wineboot -i </dev/null >/dev/null 2>&1; then
    echo "Wine could not set up its prefix in $WINEPREFIX" >&2
    return 1
  fi
  # A new prefix runs winedbg on every unhandled exception, and the crashed
  # process's exit code then depends on timing (often 0): turn it off, so that
  # a crash in a test is reported as one.
  if ! wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' \
         /v Auto /t REG_SZ /d 0 /f </dev/null >/dev/null 2>&1; then
    echo "Wine could not turn off its automatic crash debugger in $WINEPREFIX" >&2
    return 1
  fi
  # With Auto 0 Wine still starts the debugger and waits for it, and the
  # crashed process may then end with code 0 after minutes: without a debugger
  # at all it ends at once with the exception's code. Gone already is fine.
  wine reg delete 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' \
    /v Debugger /f </dev/null >/dev/null 2>&1 || true
}

wine_stop() {
  wineserver -k </dev/null >/dev/null 2>&1 || true
}
