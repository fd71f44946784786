#!/usr/bin/env bash
# The most ordinary start of a logo, end to end: New Blank Project... in the template library,
# OK in Image Options (a free canvas that measures the empty document as 0 by 0), a shape from
# the Objects Library or an imported picture, Save Project As, close; the saved file then opens
# again from the command line with what was put in it, and nothing is reported.
# Argument: the build folder. Exit 77 when Xvfb, xdotool or python3 is missing.
set -euo pipefail
build=$1
source "$(dirname "$0")/xvfb.bash"
require_tools Xvfb xdotool python3
begin_app_run "$build" 1024x768x24
library="^Quillane: Logo Templates$"
find_main() { win=$(find_name "^Quillane: "); [[ -n "$win" ]] && [[ "$win" != "$(find_name "$library")" ]]; }
white() { [[ "$("$pixel" "$win" "$1" "$2")" == ffffff ]]; }
covered() { ! white "$@"; }
ended() { ! kill -0 "$app_pid" 2> /dev/null; }
gone() { ! window_up "$1"; }
# An 80 by 60 picture in blue, written as any program writes an RGB PNG.
python3 - "$work/picture.png" << 'PY'
import struct, sys, zlib
w, h = 80, 60
def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
rows = b''.join(b'\0' + bytes((0x20, 0x50, 0xd0)) * w for _ in range(h))
png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
png += chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b'')
open(sys.argv[1], 'wb').write(png)
PY

# From the start to a blank project through Image Options' OK.
new_blank() {
    "$program" > "$work/out" 2> "$work/err" &
    app_pid=$!
    wait_for window_up "$library" || fail "$1: the program did not start with the template library"
    local lib x y w h
    lib=$(find_name "$library")
    read -r x y w h < <(geometry "$lib")
    # The buttons sit 40 pixels above the bottom: Load Saved Project... 210 in, then New Blank
    # Project..., 170 wide with 10 between.
    click_at "$lib" $((200 + 10 + 170 + 10 + 85)) $((h - 25))
    wait_for dialog_up "^Image Options$" || fail "$1: New Blank Project... did not open Image Options"
    local dlg
    dlg=$(find_dialog "^Image Options$")
    "$tool" shot "$dlg" "$build/e2e-new-blank-options.png" || true
    keys_to "$dlg" Return
    wait_for gone "^Image Options$" || fail "$1: Image Options did not close on OK"
    named_new() { find_main && [[ "$(xdotool getwindowname "$win")" == "Quillane: New Project" ]]; }
    wait_for named_new || fail "$1: no new project after Image Options"
    read -r cx cy < <(canvas_origin "$win")
    wait_for white $((cx + 5)) $((cy + 5)) || fail "$1: the blank canvas is $("$pixel" "$win" $((cx + 5)) $((cy + 5)))"
}

# Save Project As (Ctrl+Alt+P) to the file, then close the program, which asks nothing now.
save_and_close() {
    focus_window "$win"
    xdotool key ctrl+alt+p
    wait_for window_up "^Save Project As$" || fail "$1: Ctrl+Alt+P showed no save dialog"
    type_to "$(find_name "^Save Project As$")" "$2" 5
    xdotool key Return
    wait_for test -s "$2" || fail "$1: the project was not saved to $2"
    wait_for gone "^Save Project As$" || fail "$1: the save dialog stayed"
    "$tool" close "$win"
    wait_for ended || fail "$1: the program did not end after its project was saved"
    wait "$app_pid" || fail "$1: the program ended with status $?"
    app_pid=""
}

# Opens the file from the command line: its name in the title, no message, the work drawn.
reopen() {
    saved_file=$2
    "$program" "$saved_file" > "$work/out" 2> "$work/err" &
    app_pid=$!
    titled() { find_main && [[ "$(xdotool getwindowname "$win")" == "Quillane: $saved_file" ]]; }
    wait_for titled || fail "$1: the saved project did not open (the title is '$(xdotool getwindowname "$win" 2> /dev/null)')"
    read -r cx cy < <(canvas_origin "$win")
    wait_for covered $((cx + 5)) $((cy + 5)) || fail "$1: what was saved is not on the canvas"
    dialog_up "^Quillane$" && fail "$1: opening the saved project showed a message"
    "$tool" shot "$win" "$build/e2e-new-blank-$1.png" || true
    "$tool" close "$win"
    wait_for ended || fail "$1: the program did not end"
    wait "$app_pid" || fail "$1: the program ended with status $?"
    app_pid=""
    grep -q . "$work/err" && fail "$1: the program wrote errors"
    return 0
}

# A shape from the Objects Library: the first of its gallery, 10 pixels in below the title
# and the category list; it goes to the document origin.
new_blank shape
objs=$(find_name "^Objects Library$")
wait_for viewable "$objs" || fail "shape: no Objects Library"
read -r ox oy ow oh < <(geometry "$objs")
xdotool mousemove --sync $((ox + 10 + 21)) $((oy + 50 + 21)) click 1
wait_for covered $((cx + 5)) $((cy + 5)) || fail "shape: no shape appeared on the canvas"
save_and_close shape "$work/shape.ql4"
reopen shape "$work/shape.ql4"

# An imported picture (File > Import..., the Open dialog).
new_blank picture
focus_window "$win"
file_menu_row "$win" 242
wait_for window_up "^Open$" || fail "picture: Import... showed no Open dialog"
type_to "$(find_name "^Open$")" "$work/picture.png" 5
xdotool key Return
wait_for covered $((cx + 5)) $((cy + 5)) || fail "picture: no picture appeared on the canvas"
save_and_close picture "$work/picture.ql4"
reopen picture "$work/picture.ql4"
echo "new blank project end-to-end: passed"
