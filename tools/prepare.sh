# Sourced by the commands that run things under Wine: goes to the project root,
# sets the machine up and builds into $BUILD_DIR (default: build): everything,
# or only the targets in the array build_targets when the command sets it; then
# starts the build's own Wine prefix and stops it again when the command ends.
cd "$(dirname "${BASH_SOURCE[0]}")/.."
: "${BUILD_DIR:=build}"
export BUILD_DIR
./tools/build.sh ${build_targets[@]+"${build_targets[@]}"}
. tools/wine-env.sh
wine_start
trap wine_stop EXIT

# What a report says about the machine it was measured on.
machine_lines() {
  echo "machine: $(nproc) cores (nproc), $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
  echo "wine:    $(wine --version)"
  echo "date:    $(date -u '+%Y-%m-%d %H:%M UTC')"
}
