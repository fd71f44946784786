#!/usr/bin/env bash
# Losing the X server ends the program with a clear message and status 1, not silently.
# Argument: the build folder. Exit 77 when Xvfb is missing.
set -euo pipefail
build=$1
source "$(dirname "$0")/xvfb.bash"
require_tools Xvfb
demo="$build/e2e_window_demo"
begin_run
start_xvfb 800x600x24
start_demo "$demo"
kill "$xvfb_pid"
wait "$xvfb_pid" 2> /dev/null || true
xvfb_pid=""
gone() { ! kill -0 "$demo_pid" 2> /dev/null; }
wait_for gone || fail "the program kept running without its X server"
status=0
wait "$demo_pid" || status=$?
demo_pid=""
[[ "$status" == 1 ]] || fail "the program ended with status $status, not 1"
grep -q "connection to the X server .* was lost" "$work/err" || fail "no message said the X server was lost"
echo "server lost end-to-end: passed"
