#!/usr/bin/env bash
# Installs what is missing, builds Quillane and starts it. Arguments go to the program.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$top/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DQUILLANE_TESTS=OFF -DQUILLANE_BENCH=OFF > /dev/null
cmake --build "$top/build/release" --target all
exec "$top/build/release/quillane" "$@"
