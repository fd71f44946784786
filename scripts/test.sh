#!/usr/bin/env bash
# Installs what is missing, builds everything (warnings are errors) and runs every test.
# QUILLANE_SANITIZE=1 builds with AddressSanitizer and UndefinedBehaviorSanitizer instead; the
# first report a sanitizer makes fails its test. QUILLANE_SUITES (e.g. "test_imaging
# test_scene") builds and runs only those unit suites.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
dir="$top/build/test"
opts=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLANE_WERROR=ON)
if [[ "${QUILLANE_SANITIZE:-0}" == 1 ]]; then
  dir="$top/build/asan"
  opts+=(-DQUILLANE_SANITIZE=ON)
  # Allocation failures are handled (an impossible mask or image size returns null), so let
  # the sanitizer's allocator return null as the real one does instead of aborting.
  export ASAN_OPTIONS="allocator_may_return_null=1:${ASAN_OPTIONS:-}"
  # The list of suppressions used goes to stderr, where the end-to-end runs count it as errors.
  export LSAN_OPTIONS="suppressions=$top/scripts/lsan.supp:print_suppressions=0:${LSAN_OPTIONS:-}"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:${UBSAN_OPTIONS:-}"
  export ASAN_OPTIONS="halt_on_error=1:$ASAN_OPTIONS"
fi
# QUILLANE_JOBS limits the build and test jobs (the default is one per core).
jobs=${QUILLANE_JOBS:-$(nproc)}
cmake -S "$top" -B "$dir" -G Ninja "${opts[@]}" > /dev/null
read -r -a suites <<< "${QUILLANE_SUITES:-}"
if [[ ${#suites[@]} -eq 0 ]]; then
  cmake --build "$dir" -j "$jobs"
  # The everyday build makes the built-in data only when its sources change; here it is made
  # again with the data tool as the code now builds it, and the templates are checked.
  cmake --build "$dir" -j "$jobs" --target quillane-data-files
  cd "$dir"
  exec ctest --output-on-failure -j "$jobs" --timeout 300
fi
cmake --build "$dir" -j "$jobs" --target "${suites[@]}"
cd "$dir"
labels=$(IFS='|'; echo "${suites[*]}")
ctest --output-on-failure -j "$jobs" --timeout 300 -L "^($labels)\$"
