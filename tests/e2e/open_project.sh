#!/usr/bin/env bash
# The real program under Xvfb with a project named on the command line: the title shows the
# path, the canvas shows the project's square in its colour, and since nothing was changed,
# closing the window ends the program without asking to save.
# Argument: the build folder. Exit 77 when Xvfb or xdotool is missing.
set -euo pipefail
build=$1
source "$(dirname "$0")/xvfb.bash"
require_tools Xvfb xdotool
begin_app_run "$build" 1024x768x24

project="$work/square logo.json"
write_square_project "$project"

"$program" "$project" > "$work/out" 2> "$work/err" &
app_pid=$!
find_window() { win=$(xdotool search --onlyvisible --name "^Quillane: " 2> /dev/null | head -n 1); [[ -n "$win" ]]; }
wait_for find_window || fail "no main window titled with the project"
[[ "$(xdotool getwindowname "$win")" == "Quillane: $project" ]] ||
    fail "the title is '$(xdotool getwindowname "$win")'"

# The document origin is the canvas centre, (512, 404) on this screen.
red() { local c; c=$("$pixel" "$win" "$1" "$2"); (( 16#${c:0:2} > 16#${c:2:2} + 100 )); }
wait_for red 517 409 || fail "the square is not on the canvas: $("$pixel" "$win" 517 409)"
red 590 480 || fail "the square's lower right part is $("$pixel" "$win" 590 480)"
red 700 404 && fail "the square reaches beyond its 100 pixels"

"$tool" close "$win"
wait_for process_ended "$app_pid" || true
if kill -0 "$app_pid" 2> /dev/null; then fail "closing an unchanged project did not end the program"; fi
wait "$app_pid" || fail "the program ended with status $?"
app_pid=""
grep -q . "$work/err" && fail "the program wrote errors"
echo "open project end-to-end: passed"
