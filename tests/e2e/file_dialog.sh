#!/usr/bin/env bash
# The real program's save dialog remembers where the user saved: a project saved through one
# dialog into a folder typed there, the next save dialog opens in that folder (a bare name
# typed lands there), and so does the first one after a restart. The program's working folder
# is another one, so that a dialog opening there would be caught.
# Argument: the build folder. Exit 77 when Xvfb or xdotool is missing.
set -euo pipefail
build=$(cd "$1" && pwd)
source "$(dirname "$0")/xvfb.bash"
require_tools Xvfb xdotool
begin_app_run "$build" 1024x768x24

project="$work/square.json"
cat > "$project" << 'JSON'
{"obj":[{"typ":1,"d":[[0,-50,-50],[1,50,-50],[1,50,50],[1,-50,50]],
 "clr":{"b":220,"c":30,"d":20},"m":{"a":1,"b":0,"c":0,"d":1,"tx":0,"ty":0}}]}
JSON
mkdir -p "$work/cwd"

gone() { ! window_up "$1"; }
ended() { ! kill -0 "$app_pid" 2> /dev/null; }

start_program() {
    (cd "$work/cwd" && exec "$program" "$project") > "$work/out" 2> "$work/err" &
    app_pid=$!
    wait_for window_up "^Quillane: " || fail "$pass: the main window did not come up"
}

stop_program() {
    "$tool" close "$(find_name "^Quillane: ")"
    wait_for ended || fail "$pass: the program did not end after its project was saved"
    wait "$app_pid" || fail "$pass: the program ended with status $?"
    app_pid=""
}

# Ctrl+Alt+P in the main window, then the name typed and Enter in the save dialog; waits until
# the file is written where it is expected.
save_as() {
    local win
    win=$(find_name "^Quillane: ")
    focus_window "$win"
    press "^Quillane: " ctrl+alt+p
    wait_for window_up "^Save Project As$" || fail "$pass: Ctrl+Alt+P showed no save dialog"
    type_to "$(find_name "^Save Project As$")" "$1" 5
    xdotool key Return
    wait_for test -s "$2" || fail "$pass: typing '$1' did not save $2 (the working folder holds: $(ls "$work/cwd"))"
    wait_for gone "^Save Project As$" || fail "$pass: the save dialog stayed"
}

saved="$work/saved"
mkdir -p "$saved"
pass="${QUILLANE_E2E_WM:-openbox}"
start_program
save_as "$saved/first" "$saved/first.ql4"
save_as "again" "$saved/again.ql4"
stop_program
# The folder is kept in the settings: a new start of the program opens there too.
start_program
save_as "third" "$saved/third.ql4"
stop_program
[[ -z "$(ls "$work/cwd")" ]] || fail "a dialog saved into the working folder: $(ls "$work/cwd")"
grep -q . "$work/err" && fail "the program wrote errors"
echo "file dialog end-to-end: passed"
