#!/usr/bin/env bash
# The randomised checks of the program's input and document paths over many more seeds than
# the test suite runs: key chords in every state change no work, and every replacement of the
# document starts a fresh history and asks only for changed work. A failing seed prints its
# steps; run it alone again with
#   scripts/properties.sh 1 <seed>
#   scripts/properties.sh [seeds] [first]     (default: 500 seeds from 1)
# QUILLANE_JOBS limits the build jobs.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/test-target.bash"
build_test_target test_app
cd "$dir"
QUILLANE_PROPERTY_SEEDS="${1:-500}" QUILLANE_PROPERTY_FIRST="${2:-1}" \
  ctest --output-on-failure -R '^(ChordPropertyTest|ReplacementPropertyTest)\.'
