#!/usr/bin/env bash
# Logout, shutdown and kill end the real program as a lost display does: SIGTERM and SIGHUP
# keep the unsaved work as a recovered copy, leave no temporary file and end
# with the signal's status. The next start offers the copy, naming the project it was the work
# of, with the answers Open, Later and Discard; an opened copy stays until its work is saved,
# and the title names the project as recovered. A project named on the command line opens
# instead of the offer, which waits for a later start. Two programs ended together each keep
# their own copy, and the next start offers both.
# Argument: the build folder. Exit 77 when Xvfb or xdotool is missing.
set -euo pipefail
build=$1
source "$(dirname "$0")/xvfb.bash"
require_tools Xvfb xdotool
begin_app_run "$build" 1024x768x24
project="$work/square.json"
write_square_project "$project"
find_main() { win=$(xdotool search --onlyvisible --name "^Quillane: " 2> /dev/null | head -n 1); [[ -n "$win" ]]; }
red() { local c; c=$("$pixel" "$win" "$1" "$2"); (( 16#${c:0:2} > 16#${c:2:2} + 100 )); }
gone() { ! kill -0 "$1" 2> /dev/null; }
copies() { find "$XDG_DATA_HOME" -name 'recovered-*.ql4' 2> /dev/null; }

# Opens the square, copies it with Ctrl+D (unsaved work), sends the signal and checks how the
# program ended and what it left.
end_by() {
    local sig=$1 status=0
    "$program" "$project" > "$work/out" 2> "$work/err" &
    app_pid=$!
    wait_for find_main || fail "$sig: no main window"
    wait_for red 512 404 || fail "$sig: the square is not on the canvas"
    xdotool mousemove --sync 512 404 click 1
    focus_window "$win"
    xdotool key ctrl+d
    wait_for red 617 450 || fail "$sig: Ctrl+D made no copy of the square"
    kill -s "$sig" "$app_pid"
    wait_for gone "$app_pid" || fail "$sig: the program kept running"
    wait "$app_pid" || status=$?
    app_pid=""
    [[ "$status" == $((128 + $(kill -l "$sig"))) ]] || fail "$sig: the program ended with status $status"
    kept=$(sed -n 's/^quillane: the unsaved work was kept in //p' "$work/err")
    [[ -s "$kept" ]] || fail "$sig: no recovered copy ('$kept')"
    leftovers=$(find "$work" -name '*.tmp*')
    [[ -z "$leftovers" ]] || fail "$sig: temporary files were left: $leftovers"
}

for sig in HUP; do
    end_by "$sig"
    rm -f "$kept"
done
end_by TERM

# A project on the command line opens; the copy stays for a start without one.
"$program" "$project" > "$work/out" 2> "$work/err" &
app_pid=$!
wait_for find_main || fail "no main window for the project named"
[[ "$(xdotool getwindowname "$win")" == "Quillane: $project" ]] || fail "the title is '$(xdotool getwindowname "$win")'"
dialog_up "^Quillane$" && fail "the recovery offer came up over the project named"
kill "$app_pid"
wait "$app_pid" 2> /dev/null || true
app_pid=""
[[ -s "$kept" ]] || fail "the copy went without being offered"

# Without one, the offer; Yes opens the copy, named after its project, and the copy goes.
"$program" > "$work/out" 2> "$work/err" &
app_pid=$!
wait_for dialog_up "^Quillane$" || fail "the next start did not offer the copy"
ask=$(find_dialog "^Quillane$")
"$tool" shot "$ask" "$build/e2e-recovery-offer.png" || true
focus_window "$ask"
xdotool key Return
named() { find_main && [[ "$(xdotool getwindowname "$win")" == "Quillane: square.json (recovered)" ]]; }
wait_for named || fail "the recovered work is titled '$(xdotool getwindowname "$win" 2> /dev/null)'"
wait_for red 617 450 || fail "the kept work is not on the canvas"
[[ -s "$kept" ]] || fail "the opened copy went before its work was saved"
kill -s TERM "$app_pid"
wait_for gone "$app_pid" || fail "the program kept running after SIGTERM"
wait "$app_pid" 2> /dev/null || true
app_pid=""
find "$XDG_DATA_HOME" -name 'recovered-*.ql4' -delete

# Two programs with unsaved work, ended by one signal as a logout ends them: each keeps its
# own copy, in the same second or not.
start_modified() {
    "$program" "$project" > "$work/out$1" 2> "$work/err$1" &
    pids[$1]=$!
    # Its main window: the one the earlier program does not have.
    mine() {
        win=$(xdotool search --onlyvisible --name "^Quillane: " 2> /dev/null | grep -vx "${win0:-none}" | head -n 1)
        [[ -n "$win" ]]
    }
    wait_for mine || fail "program $1: no main window"
    # The second window opens over the first: it must be the one on top that takes the keys.
    focus_window "$win"
    xdotool windowraise "$win"
    wait_for red 512 404 || fail "program $1: the square is not on the canvas"
    xdotool mousemove --sync 512 404 click 1
    focus_window "$win"
    xdotool key ctrl+d
    wait_for red 617 450 || fail "program $1: Ctrl+D made no copy of the square"
}
pids=()
start_modified 0
win0=$win
start_modified 1
kill -s TERM "${pids[0]}" "${pids[1]}"
for i in 0 1; do
    wait_for gone "${pids[$i]}" || fail "program $i kept running"
    wait "${pids[$i]}" 2> /dev/null || true
done
kept0=$(sed -n 's/^quillane: the unsaved work was kept in //p' "$work/err0")
kept1=$(sed -n 's/^quillane: the unsaved work was kept in //p' "$work/err1")
[[ -s "$kept0" && -s "$kept1" ]] || fail "a copy is missing: '$kept0' '$kept1': $(cat "$work/err0" "$work/err1")"
[[ "$kept0" != "$kept1" ]] || fail "both programs kept their work in $kept0"

# The next start offers both, one after the other; Later (Escape) keeps each.
"$program" > "$work/out" 2> "$work/err" &
app_pid=$!
offered=()
for i in 0 1; do
    offer_of() { local d; d=$(find_dialog "^Quillane$") && [[ -n "$d" ]] && [[ "$d" != "${last:-}" ]]; }
    wait_for offer_of || fail "offer $i did not come"
    last=$(find_dialog "^Quillane$")
    focus_window "$last"
    xdotool key Escape
done
wait_for find_main || fail "no main window after the offers"
[[ -s "$kept0" && -s "$kept1" ]] || fail "Later did not keep both copies"
kill -s TERM "$app_pid"
wait_for gone "$app_pid" || fail "the program kept running after SIGTERM"
wait "$app_pid" 2> /dev/null || true
app_pid=""
echo "end signals end-to-end: passed"
