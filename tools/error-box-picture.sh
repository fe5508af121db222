#!/usr/bin/env bash
# Makes docs/error-box.png, the picture of Brennik's error box that the guides
# show and every release archive holds: the real message box of the built
# plug-in, as a Japanese Windows shows it, photographed under Xvfb.
#
#   tools/error-box-picture.sh [OUTPUT]      (default: docs/error-box.png)
#
# The w3 build is made for a real body, as the archives users get are (in a
# build tree of its own beside $BUILD_DIR: a test build's box for another body
# says it is a test build), and installed in a folder of its own with another
# body (a variant of the test body whose filter name is empty) and its
# identical numbered copies, so that the host's start ends as it does for a
# user whose body is not the one the build is made for: with error 2812. The stand-in host loads
# the plug-in under Wine with the Japanese locale (LC_ALL alone gives Wine code
# page 932) in a Wine prefix of its own, whose windows Wine draws with their
# title bars itself, as no window manager runs under Xvfb. The picture is the
# box's window, cut out of the screen; then Return presses OK. Wine lays the
# box out narrower than Windows does (a fixed width for its text), so its last
# line is broken in two there, as the guides say; Windows shows it whole.
#
# It installs its own extra packages when they are missing (Xvfb, xwd,
# ImageMagick, a Japanese font, Wine's own fonts, xdotool): the build and the
# tests need none of them, and the picture is committed, so only remaking it
# needs them. Wine draws the title bar's close button with a letter of its
# Marlett font: without Wine's fonts it shows as an "r".
set -euo pipefail
cd "$(dirname "$0")/.."
: "${BUILD_DIR:=build}"
export BUILD_DIR
output=$(realpath -m "${1:-docs/error-box.png}")

packages=(xvfb x11-apps imagemagick fonts-ipafont-gothic fonts-wine xdotool)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  echo "installing: ${missing[*]}" >&2
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=300 update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=300 \
    install -y -qq --no-install-recommends "${missing[@]}" >&2
fi

./tools/setup.sh
. tools/wine-env.sh
build="$(cd "$(dirname "$BUILD_DIR")" && pwd)/$(basename "$BUILD_DIR")-error-box"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
        -DBRENNIK_BODY_NAME_TEXT="Error box body" -DBRENNIK_BODY_SECOND_TEXT="Error box body 1.0" \
        >/dev/null
fi
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target brennik_w3 standin_host tarvex_emptyname \
  >"$build/error-box-build.log" 2>&1 ||
  { echo "the build for the picture failed; see $build/error-box-build.log" >&2; exit 1; }
export WINEPREFIX="$build/wineprefix-picture"

folder="$build/error-box-picture"
rm -rf "$folder"
mkdir -p "$folder"
cp "$build/deliverables/brennik-w3/Brennik.auf" "$folder/Brennik.auf"
for name in tarvex.dll tarvex-2.dll tarvex-3.dll; do
  cp "$build/bodies/tarvex_emptyname.dll" "$folder/$name"
done

# A display number nobody uses.
display=
for n in $(seq 90 130); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
    display=$n
    break
  fi
done
[ -n "$display" ] || { echo "no free X display number" >&2; exit 1; }

xvfb_pid=
host_pid=
cleanup() {
  [ -n "$host_pid" ] && kill "$host_pid" 2>/dev/null || true
  wine_stop
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

# The display comes first: the prefix's desktop process, started with the
# first Wine process, shows every window on the display it was started with.
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X$display" ] && break
  sleep 0.2
done
export DISPLAY=":$display"
# The prefix set up as a Japanese system's, under the locale the box is shown in.
LC_ALL=ja_JP.UTF-8 wine_start
# Wine's own fonts in the prefix (Debian's wine does not find them in
# fonts-wine's folder): the close button is a letter of Marlett.
cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
# Wine draws the title bars itself: under Xvfb no window manager would.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
  </dev/null >/dev/null 2>&1


LC_ALL=ja_JP.UTF-8 wine "$build/bin/standin_host.exe" "$(winepath -w "$folder/Brennik.auf")" \
  --frames 1 </dev/null >"$folder/host.log" 2>&1 &
host_pid=$!

window=
for _ in $(seq 300); do
  window=$(xdotool search --name '^Brennik\.auf$' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "the error box did not appear; see $folder/host.log" >&2; exit 1; }
sleep 1  # let the box finish painting
eval "$(xdotool getwindowgeometry --shell "$window")"
xwd -root -silent | convert xwd:- -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -strip \
  -define png:exclude-chunks=date,time "$output"

# OK has the focus: Return ends the box, and with it the host.
xdotool key Return 2>/dev/null || true
for _ in $(seq 50); do
  kill -0 "$host_pid" 2>/dev/null || { host_pid=; break; }
  sleep 0.2
done
echo "$output"
