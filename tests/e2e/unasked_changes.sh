#!/usr/bin/env bash
# Ordinary keys and clicks change no work unasked, with the keys typed through the X server:
# - Ctrl and Alt chords (Ctrl+1, Ctrl+period, Ctrl+comma, Ctrl+9, Alt+A, Ctrl+minus, Ctrl+equal)
#   type nothing into the text holding the caret, while a plain letter still types;
# - Undo after a template picked in File > Template Library takes nothing back of the
#   document the template replaced;
# - the click that closes a menu does not reach the Objects panel under it (which would add
#   a shape).
# Each part ends by closing the main window: work changed unasked would make the program ask
# to save it, and it ends at once instead.
# Argument: the build folder. Exit 77 when Xvfb or xdotool is missing.
set -euo pipefail
build=$1
source "$(dirname "$0")/xvfb.bash"
require_tools Xvfb xdotool
begin_app_run "$build" 1024x768x24
ink="$build/e2e_ink_count"
echo '{"obj":[]}' > "$work/empty.json"
find_main() { win=$(find_name "^Quillane: "); [[ -n "$win" ]] && [[ -z "$(find_name "^Quillane: Logo Templates$")" ]]; }
titled() { find_main && [[ "$(xdotool getwindowname "$win")" == "$1" ]]; }
ended() { ! kill -0 "$app_pid" 2> /dev/null; }
gone() { ! window_up "$1"; }

start() {
    "$program" "$@" > "$work/out" 2> "$work/err" &
    app_pid=$!
    wait_for find_main || fail "the main window did not come up"
    read -r cx cy < <(canvas_origin "$win")
    white() { [[ "$("$pixel" "$win" $((cx + 5)) $((cy + 5)))" == ffffff ]]; }
    wait_for white || fail "the canvas did not come up white"
}
# Closes the main window: the program must end without asking about unsaved work.
close_unasked() {
    "$tool" close "$win"
    asked() { dialog_up "^Quillane$"; }
    ended_or_asked() { ended || asked; }
    wait_for ended_or_asked || fail "$1: the program neither ended nor asked"
    asked && fail "$1: closing asked to save work that nothing asked to change"
    wait "$app_pid" || fail "$1: the program ended with status $?"
    app_pid=""
}
# Edit > New Text..., the style dialog it opens closed again: "New Text Line" at the origin.
new_text() {
    edit_menu_row "$win" 50
    wait_for window_up "^Shape & Text Styles$" || fail "the style dialog did not open for the new text"
    press "^Shape & Text Styles$" Escape
    wait_for gone "^Shape & Text Styles$" || fail "the style dialog did not close"
}

# Chords into a text on the canvas, between two plain letters that type: the chords add no
# ink of their own to the text's.
start "$work/empty.json"
new_text
# A click on the text gives it the caret; End puts the caret after its last letter.
click_at "$win" "$cx" "$cy"
area=($((cx - 350)) $((cy - 80)) $((cx + 350)) $((cy + 80)))
count() { "$ink" "$win" "${area[@]}"; }
xdotool key End
ink0=$(count)
grown() { (($(count) > $1 + 40)); }
xdotool key W
wait_for grown "$ink0" || fail "a letter typed on the canvas did not reach the text"
ink1=$(count)
xdotool key ctrl+1 ctrl+period ctrl+comma ctrl+9 alt+a ctrl+minus ctrl+equal
# Once the letter after the chords shows, the chords have been handled too.
xdotool key W
wait_for grown "$ink1" || fail "after the chords a letter did not add its ink (from $ink1 to $(count))"
ink2=$(count)
"$tool" shot "$win" "$build/e2e-unasked-chords.png" || true
# The caret blinks: a letter's ink may differ by its stroke between two looks.
((ink2 - ink1 < 2 * (ink1 - ink0) + 150)) ||
    fail "the chords typed: the second letter added $((ink2 - ink1)) pixels of ink, the first $((ink1 - ink0))"
kill "$app_pid"
wait "$app_pid" 2> /dev/null || true
app_pid=""

# Undo after a template from File > Template Library, the unsaved text answered No.
start "$work/empty.json"
new_text
file_menu_row "$win" 120
wait_for dialog_up "^Quillane$" || fail "the library did not ask about the unsaved text"
keys_to "$(find_dialog "^Quillane$")" Tab Return
wait_for window_up "^Quillane: Logo Templates$" || fail "no template library after the answer"
lib=$(find_name "^Quillane: Logo Templates$")
# The wall begins 200 pixels in; its first thumbnail starts 15 pixels into it.
click_at "$lib" $((200 + 50)) $((10 + 40))
wait_for gone "^Quillane: Logo Templates$" || fail "a click on a template did not close the library"
wait_for titled "Quillane: New Project" || fail "the template is not a new project"
focus_window "$win"
xdotool key ctrl+z
close_unasked "template, then Undo"

# The click that closes the Help menu, on the first shape of the Objects panel.
start "$work/empty.json"
objs=""
panel_up() { objs=$(find_name "^Objects Library$"); [[ -n "$objs" ]]; }
wait_for panel_up || fail "the Objects panel did not come up"
read -r mx my mw mh < <(geometry "$win")
root=$(xwininfo -root | awk '/Window id:/ {print $4}')
before=$("$pixel" "$root" $((mx + 260)) $((my + 60)))
click_at "$win" 250 20
menu_open() { [[ "$("$pixel" "$root" $((mx + 260)) $((my + 60)))" != "$before" ]]; }
wait_for menu_open || fail "the Help menu did not open"
read -r ox oy ow oh < <(geometry "$objs")
xdotool mousemove --sync $((ox + 10 + 21)) $((oy + 50 + 21)) click 1
menu_closed() { ! menu_open; }
wait_for menu_closed || fail "the click did not close the Help menu"
close_unasked "a click closing a menu"
grep -q . "$work/err" && fail "the program wrote errors"
echo "unasked changes end-to-end: passed"
