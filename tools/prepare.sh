# Sourced by the commands that run things under Wine: goes to the project root,
# sets the machine up and builds into $BUILD_DIR (default: build), then starts
# the build's own Wine prefix and stops it again when the command ends.
cd "$(dirname "${BASH_SOURCE[0]}")/.."
: "${BUILD_DIR:=build}"
export BUILD_DIR
./tools/build.sh
. tools/wine-env.sh
wine_start
trap wine_stop EXIT
