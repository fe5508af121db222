#!/usr/bin/env bash
# The main job, shown: builds what is needed, then plays a full-HD clip through
# the test body alone and through each deliverable in the stand-in host under
# Wine. Prints frames per second, the speedup over the body alone and whether
# every output frame is identical to the body alone's; leaves a source frame,
# the processed frame (BMP) and a speedup chart (SVG) in $BUILD_DIR/demo-output.
#
#   tools/demo.sh [--frames N] [--workload W] [--size WxH]
#
# The defaults (300 frames of 1920 x 1080) take about a minute on 4 cores.
set -euo pipefail
. "$(dirname "$0")/prepare.sh"
rm -rf "$BUILD_DIR/demo-output"
wine "$BUILD_DIR/bin/brennik_demo.exe" "$@"
echo "pictures and chart: $(cd "$BUILD_DIR" && pwd)/demo-output"
