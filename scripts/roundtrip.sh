#!/usr/bin/env bash
# The round trip of edited documents over many more seeds than the test suite runs: each seed
# builds a document by a random run of the program's edits, saves and opens it, copies and
# pastes it. A failing seed prints the edits that made it; run it alone again with
#   scripts/roundtrip.sh 1 <seed>
#   scripts/roundtrip.sh [seeds] [first]     (default: 2000 seeds from 1)
# QUILLANE_JOBS limits the build jobs.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/test-target.bash"
build_test_target test_scene
QUILLANE_SOURCE_DIR="$top" QUILLANE_ROUNDTRIP_SEEDS="${1:-2000}" QUILLANE_ROUNDTRIP_FIRST="${2:-1}" \
  "$dir/test_scene" --gtest_filter='RoundTripTest.*'
