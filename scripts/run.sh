#!/usr/bin/env bash
# Installs what is missing, builds Quillane and starts it. Arguments go to the program.
# QUILLANE_JOBS limits the build jobs (the default is one per core).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir="$top/build/release"
"$top/scripts/install-deps.sh"
# A configured tree configures itself again when a build file changes, so configure only once.
if [[ ! -f "$dir/build.ninja" ]]; then
  cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DQUILLANE_TESTS=OFF -DQUILLANE_BENCH=OFF > /dev/null
fi
cmake --build "$dir" --target all -j "${QUILLANE_JOBS:-$(nproc)}"
exec "$dir/quillane" "$@"
