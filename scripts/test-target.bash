# Sourced by the scripts that run one suite over many seeds: builds that suite in the test
# build (configuring the folder when there is none) and leaves its folder in $dir.
# QUILLANE_JOBS limits the build jobs (default 2).
build_test_target() {
  local top
  top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  dir="$top/build/test"
  [[ -f "$dir/build.ninja" ]] ||
    cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
  cmake --build "$dir" -j "${QUILLANE_JOBS:-2}" --target "$1"
}
