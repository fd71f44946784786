#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (AddressSanitizer and UndefinedBehavior-
# Sanitizer, in build/fuzz) and runs each over its corpus: the seeds the build writes, then
# the inputs that once found a fault (tests/*/damaged/<reader>*/, fuzz/regressions/<reader>/).
# Inputs that add coverage stay in build/fuzz/fuzz-corpus/<reader>/; a fault leaves its input
# in build/fuzz/faults/ and makes the script fail. The large inputs the build writes to
# build/fuzz/fuzz-large/<reader>/ (hundreds of thousands of records, payloads just under their
# kind's limit) are run once each, as they are, under the same bounds, before the fuzzing.
#   scripts/fuzz.sh [target...]      e.g. scripts/fuzz.sh project png (default: every target)
# QUILLANE_FUZZ_SECONDS bounds each run (default 60); QUILLANE_FUZZ_RUNS, when set, bounds it
# by executions too, so that a run does the same work on a fast and a slow machine;
# QUILLANE_FUZZ_SEED fixes libFuzzer's seed (default 1); QUILLANE_JOBS limits the build jobs;
# QUILLANE_FUZZ_PARALLEL is how many targets run at once (default: one per core). A target that
# draws what it read is also built as fuzz_<reader>_draw, and fuzz_<reader> only reads, so that
# the reader's own runs are not spent drawing. Each line of results gives the executions a
# second.
# A single allocation above QUILLANE_FUZZ_MALLOC_MB (default 512, twice the largest payload
# any packed kind admits) is a fault: a reader that trusts a size it was told.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
secs=${QUILLANE_FUZZ_SECONDS:-60}
seed=${QUILLANE_FUZZ_SEED:-1}
run_bound=()
[[ -n "${QUILLANE_FUZZ_RUNS:-}" ]] && run_bound=(-runs="$QUILLANE_FUZZ_RUNS")
malloc_mb=${QUILLANE_FUZZ_MALLOC_MB:-512}
jobs=${QUILLANE_JOBS:-$(nproc)}
dir="$top/build/fuzz"
CC=clang CXX=clang++ cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLANE_FUZZ=ON -DQUILLANE_TESTS=OFF -DQUILLANE_BENCH=OFF > /dev/null
cmake --build "$dir" -j "$jobs" --target fuzz_all
# Allocation failures are handled (an impossible size returns null), as with the real allocator.
export ASAN_OPTIONS="allocator_may_return_null=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
# The readers that take a path read each input from a scratch file: in memory where the
# system has a memory file system, which makes them several times faster than on disk.
if [[ -d /dev/shm && -w /dev/shm ]]; then
  TMPDIR=$(mktemp -d /dev/shm/quillane-fuzz.XXXXXX)
  trap 'rm -rf "$TMPDIR"' EXIT
else
  TMPDIR="$dir/tmp"
fi
export TMPDIR
mkdir -p "$TMPDIR" "$dir/faults"

targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  for exe in "$dir"/fuzz_*; do
    name=$(basename "$exe")
    [[ -x "$exe" && -f "$exe" && "$name" != fuzz_seeds ]] && targets+=("${name#fuzz_}")
  done
fi
# Runs one target; its line of results goes to $dir/<name>.result, its log to $dir/<name>.log.
run_target() {
  local name=$1
  # A target that draws (<reader>_draw) runs over its reader's inputs.
  local reader=${name%_draw}
  local corpus=("$dir/fuzz-corpus/$reader")
  mkdir -p "${corpus[0]}"
  # Inputs that once found a fault: kept with the tests of their reader, or here.
  for kept in "$top/fuzz/regressions/$reader" "$top"/tests/*/damaged/"$reader"*; do
    [[ -d "$kept" ]] && corpus+=("$kept")
  done
  local log="$dir/$name.log"
  local bounds=(-timeout=10 -rss_limit_mb=2048 -malloc_limit_mb="$malloc_mb" -artifact_prefix="$dir/faults/$name-")
  local large=()
  [[ -d "$dir/fuzz-large/$reader" ]] && mapfile -t large < <(find "$dir/fuzz-large/$reader" -type f | sort)
  local result=ok
  : > "$log"
  if [[ ${#large[@]} -gt 0 ]] && ! "$dir/fuzz_$name" "${bounds[@]}" "${large[@]}" >> "$log" 2>&1; then
    result=FAULT
  elif ! "$dir/fuzz_$name" -seed="$seed" -max_total_time="$secs" "${run_bound[@]}" "${bounds[@]}" -print_final_stats=1 \
      "${corpus[@]}" >> "$log" 2>&1; then
    result=FAULT
  fi
  local runs rate
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  # libFuzzer divides by whole seconds: a run shorter than one reports no rate.
  local speed="${rate:-0} a second"
  [[ "${rate:-0}" == 0 && "${runs:-0}" -gt 0 ]] && speed="in under a second"
  echo "$name: ${runs:-0} executions, $speed (at most ${QUILLANE_FUZZ_RUNS:-any number} in ${secs} s): $result" \
    > "$dir/$name.result"
}

# QUILLANE_FUZZ_PARALLEL targets run at once (default: one per core), each on one core.
parallel=${QUILLANE_FUZZ_PARALLEL:-$(nproc)}
running=0
for name in "${targets[@]}"; do
  rm -f "$dir/$name.result"
  if ((running >= parallel)); then
    wait -n || true
    running=$((running - 1))
  fi
  run_target "$name" &
  running=$((running + 1))
done
wait || true
status=0
for name in "${targets[@]}"; do
  line=$(cat "$dir/$name.result" 2> /dev/null || echo "$name: did not finish: FAULT")
  echo "$line"
  if [[ $line != *": ok" ]]; then
    status=1
    tail -n 40 "$dir/$name.log"
  fi
done
exit $status
