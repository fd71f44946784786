#!/usr/bin/env bash
# Losing the X server ends the program with a clear message and status 1, not silently; the
# real program first keeps unsaved work, and its next start offers to open it.
# Argument: the build folder. Exit 77 when Xvfb or xdotool is missing.
set -euo pipefail
build=$1
source "$(dirname "$0")/xvfb.bash"
require_tools Xvfb xdotool

# Ends Xvfb under the program whose pid is the argument and checks how the program ended.
lose_server() {
    kill "$xvfb_pid"
    wait "$xvfb_pid" 2> /dev/null || true
    xvfb_pid=""
    gone() { ! kill -0 "$1" 2> /dev/null; }
    wait_for gone "$1" || fail "the program kept running without its X server"
    local status=0
    wait "$1" || status=$?
    [[ "$status" == 1 ]] || fail "the program ended with status $status, not 1"
    grep -q "connection to the X server .* was lost" "$work/err" || fail "no message said the X server was lost"
}

begin_run
start_xvfb 800x600x24
start_demo "$build/e2e_window_demo"
lose_server "$demo_pid"
demo_pid=""
end_run
trap - EXIT

# The real program with a project whose square is then copied: unsaved work.
begin_app_run "$build" 1024x768x24
project="$work/square.json"
write_square_project "$project"
"$program" "$project" > "$work/out" 2> "$work/err" &
app_pid=$!
find_main() { win=$(xdotool search --onlyvisible --name "^Quillane: " 2> /dev/null | head -n 1); [[ -n "$win" ]]; }
wait_for find_main || fail "no main window"
# The square covers 412..612 across the canvas centre (512, 404); Ctrl+D puts its copy 10
# pixels right of and below it.
red() { local c; c=$("$pixel" "$win" "$1" "$2"); (( 16#${c:0:2} > 16#${c:2:2} + 100 )); }
wait_for red 512 404 || fail "the square is not on the canvas"
xdotool mousemove --sync 512 404 click 1
focus_window "$win"
xdotool key ctrl+d
wait_for red 617 450 || fail "Ctrl+D made no copy of the square"

lose_server "$app_pid"
app_pid=""
kept=$(sed -n 's/^quillane: the unsaved work was kept in //p' "$work/err")
[[ -n "$kept" ]] || fail "standard error did not say where the work was kept"
[[ "$kept" == "$XDG_DATA_HOME"/quillane/recovered-20*.ql4 ]] || fail "the work was kept in $kept"
[[ -s "$kept" ]] || fail "the copy $kept is not there"
leftovers=$(find "$XDG_DATA_HOME" -name '*.tmp*')
[[ -z "$leftovers" ]] || fail "temporary files were left: $leftovers"

# The next start asks; Yes opens the copy, both squares, as work still to be saved.
start_xvfb 1024x768x24
"$program" > "$work/out" 2> "$work/err" &
app_pid=$!
wait_for dialog_up "^Quillane$" || fail "the next start did not offer the copy"
ask=$(find_dialog "^Quillane$")
focus_window "$ask"
xdotool key Return
wait_for find_main || fail "no main window after the offer"
wait_for red 617 450 || fail "the kept work is not on the canvas"
red 512 404 || fail "the first square is missing"
"$tool" close "$win"
wait_for dialog_up "^Quillane$" || fail "closing the recovered work did not ask to save it"
echo "server lost end-to-end: passed"
