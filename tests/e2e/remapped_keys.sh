#!/usr/bin/env bash
# Characters typed through keys remapped on the fly, as on-screen keyboards and text expanders
# type what no key of the layout has (xdotool binds each such character to a spare key, presses
# it and frees the key again at once): "aé€æœz" typed into the style dialog's Text field
# arrives whole (its code page holds them all; no key of the test server's layout has the
# four between the two letters). The field's text is read back through the desktop's clipboard.
# Argument: the build folder. Exit 77 when Xvfb, xdotool or xclip is missing.
set -euo pipefail
build=$1
source "$(dirname "$0")/xvfb.bash"
require_tools Xvfb xdotool xclip
begin_app_run "$build" 1024x768x24
export LC_ALL=C.UTF-8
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
want="aé€æœz"
type_to "$dlg" "$want" 30
field() {
    xdotool key --window "$dlg" ctrl+a ctrl+c
    timeout 10 xclip -selection clipboard -o 2> /dev/null
}
field_is() { [[ "$(field)" == "$want" ]]; }
wait_for field_is || fail "the field holds '$(field)', not '$want'"
kill "$app_pid"
wait "$app_pid" 2> /dev/null || true
app_pid=""
echo "remapped keys end-to-end: passed"
