#!/usr/bin/env bash
# The style dialog in the real program under Xvfb: a new text is added from the Edit menu,
# which selects it and opens the dialog; on its Drop Shadow page the shadow is switched on
# from the keyboard and Close keeps it, so the canvas shows more ink around the text. In a
# second run Cancel takes it back: the canvas shows the text as before.
# Argument: the build folder. Exit 77 when Xvfb or xdotool is missing.
set -euo pipefail
build=$1
source "$(dirname "$0")/xvfb.bash"
require_tools Xvfb xdotool xwininfo
program="$build/quillane"
ink="$build/e2e_ink_count"
begin_run
start_xvfb 1024x768x24
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
unset QUILLANE_SETTINGS_FILE QUILLANE_PROGRAM_DIR

# The canvas between the Objects panel and where the dialog opens (three quarters across the
# screen): the new text stands at the document origin in the middle of the canvas.
area=(290 250 600 560)
count() { "$ink" "$win" "${area[@]}"; }
find_dialog() { dlg=$(xdotool search --onlyvisible --name "^Shape & Text Styles$" 2> /dev/null | head -n 1); [[ -n "$dlg" ]]; }
no_dialog() { ! xdotool search --onlyvisible --name "^Shape & Text Styles$" > /dev/null 2>&1; }

# One run: a new text, the shadow switched on, then the button the argument names pressed
# from the keyboard (Return presses Close, the default button; Shift+Tab from the box reaches
# Cancel, Space presses it). Writes the ink before, with the shadow and after the dialog.
run() {
    local before shadowed after last
    # An empty project on the command line: the program opens it instead of the template library.
    echo '{"obj":[]}' > "$work/empty.json"
    "$program" "$work/empty.json" > "$work/out" 2> "$work/err" &
    demo_pid=$!
    find_window() { win=$(xdotool search --onlyvisible --name "^Quillane" 2> /dev/null | head -n 1); [[ -n "$win" ]]; }
    wait_for find_window || fail "the main window did not come up"
    white() { [[ "$("$build/e2e_pixel" "$win" 517 409)" == "ffffff" ]]; }
    wait_for white || fail "the canvas did not come up white"
    # Edit menu, first row: "New Text...".
    edit_menu_row "$win" 50
    wait_for find_dialog || fail "the style dialog did not open for the new text"
    # The canvas is drawn once the count holds still over two looks.
    last=-1
    steady() { local n; n=$(count); [[ "$n" -gt 0 && "$n" == "$last" ]] && return 0; last=$n; return 1; }
    wait_for steady || fail "the new text is not on the canvas"
    before=$last
    # The page list has the focus and shows Text: two pages down is Drop Shadow. Tab passes
    # Close and Cancel to the "Enable Shadow" box; Space ticks it.
    keys_to "$dlg" Down Down Tab Tab Tab space
    # The shadow adds a band of ink round every letter; the running dashes of the selection
    # frame change only a few pixels from one look to the next.
    more_ink() { (( $(count) > before + 500 )); }
    wait_for more_ink || { "$build/e2e_window_tool" shot root "$build/e2e-style-dialog-failed.png"; fail "switching the shadow on did not show it: ink $before, then $(count)"; }
    shadowed=$(count)
    if [[ "$1" == close ]]; then
        keys_to "$dlg" Return
    else
        keys_to "$dlg" shift+Tab space
    fi
    wait_for no_dialog || fail "the dialog did not close"
    "$build/e2e_window_tool" shot root "$build/e2e-style-dialog-$1.png" || fail "no screenshot"
    # After Cancel the canvas is drawn again without the shadow.
    settled() { [[ "$1" == close ]] || (( $(count) < before + 100 )); }
    wait_for settled "$1" || true
    after=$(count)
    echo "$before $shadowed $after" > "$work/result"
    kill "$demo_pid" 2> /dev/null || true
    wait "$demo_pid" 2> /dev/null || true
    demo_pid=""
}

run close
read -r before shadowed after < "$work/result"
(( after > before + 500 )) || fail "Close did not keep the shadow: ink $before before, $shadowed with it, $after after"
run cancel
read -r before2 shadowed2 after2 < "$work/result"
(( after2 < before2 + 100 && after2 > before2 - 100 )) || fail "Cancel did not take the shadow back: ink $before2 before, $shadowed2 with it, $after2 after"
echo "style dialog end-to-end: passed (ink: $before, shadowed $shadowed, after Close $after; $before2, $shadowed2, after Cancel $after2)"
