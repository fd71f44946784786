#!/usr/bin/env bash
# Dialogs on a real X server, driven with xdotool: a sample dialog with every control kind is
# typed into, tabbed through (keys typed ahead of the program) and ended with Enter; a failed traced call shows the fatal-error
# report, whose Cancel ends the program with status 1; a save dialog and its overwrite
# question are answered from the keyboard. Pixels that matter are read back from the screen.
# Argument: the build folder. Exit 77 when Xvfb or xdotool is missing. QUILLANE_E2E_SHOTS
# names a folder that receives screenshots (xwd files) for looking at.
set -euo pipefail
build=$1
source "$(dirname "$0")/xvfb.bash"
require_tools Xvfb xdotool
demo="$build/e2e_dialog_demo"
pixel="$build/e2e_pixel"
begin_run
start_xvfb 800x600x24

point() { grep "^at $1 " "$work/out" | cut -d' ' -f3-; }
pixel_is() { [[ "$("$pixel" "$win" "$1" "$2")" == "$3" ]]; }
expect_pixel() {
    wait_for pixel_is "$1" "$2" "$3" || fail "pixel ($1, $2) is $("$pixel" "$win" "$1" "$2"), not $3 ($4)"
}
shot() {
    if [[ -n "${QUILLANE_E2E_SHOTS:-}" ]] && command -v xwd > /dev/null; then
        xwd -root -silent > "$QUILLANE_E2E_SHOTS/$1.xwd" || true
    fi
}
finished() { ! kill -0 "$demo_pid" 2> /dev/null; }
# Waits for the demo to end and sets status to its exit status.
wait_end() {
    wait_for finished || fail "the program kept running"
    status=0
    wait "$demo_pid" || status=$?
    demo_pid=""
}

# --- the sample dialog
"$demo" sample > "$work/out" 2> "$work/err" &
demo_pid=$!
wait_for said ready || fail "the sample dialog did not come up"
win=$(timeout 30 xdotool search --sync --name "^Quillane dialog test$" | head -n 1)
[[ -n "$win" ]] || fail "no window named 'Quillane dialog test'"
read -r fx fy <<< "$(point face)"
read -r ex ey <<< "$(point edit)"
read -r px py <<< "$(point progress)"
read -r ox oy <<< "$(point okframe)"
expect_pixel "$fx" "$fy" dcdcdc "the dialog's face"
expect_pixel "$ex" "$ey" ffffff "inside the edit"
expect_pixel "$px" "$py" 3a6ea5 "the progress bar's filled part"
expect_pixel "$ox" "$oy" 646464 "the default button's frame"
type_to "$win" "Quillane"
wait_for said "edit Quillane" || fail "the typed text did not reach the edit"
# Typed ahead, as on a loaded machine: the Space goes where the Tab moved the focus.
keys_ahead "$demo_pid" "$win" Tab space
wait_for said "check 1" || fail "Tab did not move to the check box, or Space did not tick it"
shot sample
keys_to "$win" Return
wait_for said "ok Quillane 1" || fail "Enter did not press the default button"
wait_end
[[ $status == 0 ]] || fail "the sample program ended with status $status"
said closed || fail "the dialog did not close"

# --- the fatal-error report before any main window exists
"$demo" veri > "$work/out" 2> "$work/err" &
demo_pid=$!
win=$(timeout 30 xdotool search --sync --name "^Fatal Error$" | head -n 1)
[[ -n "$win" ]] || fail "no window named 'Fatal Error'"
# Cancel sits at 180,151 (49 by 14) of the 236 by 172 dialog units.
eval "$(xdotool getwindowgeometry --shell "$win")"
cx=$(( (180 * 2 + 49) * WIDTH / (236 * 2) ))
cy=$(( (151 * 2 + 14) * HEIGHT / (172 * 2) ))
expect_pixel 3 3 dcdcdc "the report's face"
expect_pixel $(( 200 * WIDTH / 236 )) $(( 136 * HEIGHT / 172 )) ffffff "inside the report field"
shot veri
click_at "$win" "$cx" "$cy"
wait_end
[[ $status == 1 ]] || fail "Cancel in the report ended the program with status $status, not 1"
said retried && fail "the program went on after Cancel"

# --- a save dialog and its overwrite question, from the keyboard
mkdir "$work/folder"
echo x > "$work/folder/drawing.ql4"
"$demo" file "$work/folder" > "$work/out" 2> "$work/err" &
demo_pid=$!
win=$(timeout 30 xdotool search --sync --name "^Save Project As$" | head -n 1)
[[ -n "$win" ]] || fail "no window named 'Save Project As'"
expect_pixel 3 3 dcdcdc "the file dialog's face"
type_to "$win" "drawing"
xdotool key Return
box=$(timeout 30 xdotool search --sync --name "^Quillane$" | head -n 1)
[[ -n "$box" ]] || fail "no question before replacing drawing.ql4"
shot question
keys_ahead "$demo_pid" "$box" Tab Return  # No: the dialog stays
gone() { ! xdotool search --name "^Quillane$" > /dev/null 2>&1; }
wait_for gone || fail "No did not close the question"
said "chosen $work/folder/drawing.ql4" && fail "No still chose the file"
keys_to "$win" Return
box=$(timeout 30 xdotool search --sync --name "^Quillane$" | head -n 1)
[[ -n "$box" ]] || fail "no second question"
keys_to "$box" Return  # Yes
wait_for said "chosen $work/folder/drawing.ql4" || fail "Yes did not choose the file"
wait_end
[[ $status == 0 ]] || fail "the file dialog program ended with status $status"
grep -q . "$work/err" && fail "the programs wrote errors"
echo "dialogs end-to-end: passed"
