#!/usr/bin/env bash
# Characters the text cannot take are refused beside the typing without taking the keyboard:
# typed at speed into the style dialog's Text field, "A中😀B" leaves "AB" in the field (none
# of the program's fonts has the two refused characters), a notice says why, and no key typed
# after a refusal is lost. The field's text is read back through the desktop's clipboard.
# Argument: the build folder. Exit 77 when Xvfb, xdotool or xclip is missing.
set -euo pipefail
build=$1
source "$(dirname "$0")/xvfb.bash"
require_tools Xvfb xdotool xclip
begin_app_run "$build" 1024x768x24
echo '{"obj":[]}' > "$work/empty.json"
"$program" "$work/empty.json" > "$work/out" 2> "$work/err" &
app_pid=$!
find_main() { win=$(find_name "^Quillane: "); [[ -n "$win" ]]; }
wait_for find_main || fail "the main window did not come up"
white() { [[ "$("$pixel" "$win" 517 409)" == "ffffff" ]]; }
wait_for white || fail "the canvas did not come up white"
# Edit menu, first row: New Text..., which opens the style dialog on its Text page.
edit_menu_row "$win" 50
wait_for window_up "^Shape & Text Styles$" || fail "the style dialog did not open for the new text"
dlg=$(find_name "^Shape & Text Styles$")
# The page list has the focus; Tab passes Close and Cancel to the Text field.
keys_to "$dlg" Tab Tab Tab ctrl+a Delete
type_to "$dlg" "A中😀B" 30
field_is() {
    xdotool key --window "$dlg" ctrl+a ctrl+c
    [[ "$(timeout 10 xclip -selection clipboard -o 2> /dev/null)" == "$1" ]]
}
wait_for field_is AB || fail "the field holds '$(timeout 10 xclip -selection clipboard -o 2> /dev/null)', not 'AB'"
dialog_up "^Quillane$" && fail "a message box took the keyboard"
focus_is "$dlg" || fail "the refusal took the keyboard from the style dialog"
"$tool" shot root "$build/e2e-typing-refusal.png" || true
kill "$app_pid"
wait "$app_pid" 2> /dev/null || true
app_pid=""
echo "typing refusal end-to-end: passed"
