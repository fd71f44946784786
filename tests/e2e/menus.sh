#!/usr/bin/env bash
# The real program under Xvfb: a project is saved with Ctrl+Alt+P through the save dialog,
# changed from the Edit menu, and closing the window asks to save; "Yes" (Enter) writes the
# change into that project and the program ends.
# Argument: the build folder. Exit 77 when Xvfb or xdotool is missing.
set -euo pipefail
build=$1
source "$(dirname "$0")/xvfb.bash"
require_tools Xvfb xdotool xwininfo
program="$build/quillane"
tool="$build/e2e_window_tool"
pixel="$build/e2e_pixel"
begin_run
start_xvfb 1024x768x24
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
unset QUILLANE_SETTINGS_FILE QUILLANE_PROGRAM_DIR

project="$work/start.json"
cat > "$project" << 'JSON'
{"obj":[{"typ":1,"d":[[0,-100,-100],[1,100,-100],[1,100,100],[1,-100,100]],
 "clr":{"b":220,"c":30,"d":20},"m":{"a":1,"b":0,"c":0,"d":1,"tx":0,"ty":0}}]}
JSON
saved="$work/logo.ql4"

"$program" "$project" > "$work/out" 2> "$work/err" &
demo_pid=$!
find_main() { win=$(xdotool search --onlyvisible --name "^Quillane: " 2> /dev/null | head -n 1); [[ -n "$win" ]]; }
wait_for find_main || fail "no main window"

# The project save dialog: the name typed with its folder, then Enter.
find_named() { dlg=$(xdotool search --onlyvisible --name "^$1\$" 2> /dev/null | head -n 1); [[ -n "$dlg" ]]; }
focus_window "$win"
xdotool key ctrl+alt+p
wait_for find_named "Save Project As" || fail "Ctrl+Alt+P showed no save dialog"
type_to "$dlg" "$saved" 5
xdotool key Return
wait_for test -s "$saved" || fail "the project was not saved"
cp "$saved" "$work/first.ql4"

# Edit menu, first row: "New Text...". The bar button is at (105, 5) to (205, 35) of the
# client area; the menu opens under it, twenty pixels a row, and shows on the screen where
# the canvas was.
edit_menu_row "$win" 48

# Closing asks about the change; Enter answers Yes, which saves and ends the program.
asked() { find_named "Quillane"; }
"$tool" close "$win"
wait_for asked || fail "closing the changed project did not ask to save"
keys_to "$dlg" Return
wait_for process_ended "$demo_pid" || true
if kill -0 "$demo_pid" 2> /dev/null; then fail "the program did not end after Yes"; fi
wait "$demo_pid" || fail "the program ended with status $?"
demo_pid=""
cmp -s "$saved" "$work/first.ql4" && fail "Yes did not write the change into the project"
grep -q . "$work/err" && fail "the program wrote errors"
echo "menus end-to-end: passed"
