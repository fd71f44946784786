#!/usr/bin/env bash
# The window system on a real X server: a window with two child controls is clicked and typed
# at with xdotool; the messages it reports and the pixels on the screen are checked.
# Argument: the build folder. Exit 77 when Xvfb or xdotool is missing.
set -euo pipefail
build=$1
source "$(dirname "$0")/xvfb.bash"
require_tools Xvfb xdotool
demo="$build/e2e_window_demo"
pixel="$build/e2e_pixel"
begin_run
start_xvfb 800x600x24

start_demo "$demo"
win=$(timeout 30 xdotool search --sync --name "^Quillane window test$" | head -n 1)
[[ -n "$win" ]] || fail "no window named 'Quillane window test'"

# The colour of a client pixel is what it should be (polls: painting is asynchronous).
pixel_is() { [[ "$("$pixel" "$win" "$1" "$2")" == "$3" ]]; }
expect_pixel() {
    wait_for pixel_is "$1" "$2" "$3" || fail "pixel ($1, $2) is $("$pixel" "$win" "$1" "$2"), not $3"
}
expect_pixel 5 5 808080     # the top-level window's own paint
expect_pixel 70 60 d00000   # first control, red
expect_pixel 230 60 0000d0  # second control, blue
expect_pixel 140 60 808080  # between them
expect_pixel 119 99 d00000  # the first control's last pixel
expect_pixel 120 100 808080 # just past it

click_at "$win" 70 60
wait_for said "click 101" || fail "no click reached control 101"
expect_pixel 70 60 00c000   # repainted after the press
expect_pixel 230 60 0000d0  # the other control untouched
keys_to "$win" a
wait_for said "char 97" || fail "the typed key did not reach the focused control"
said "key 65" || fail "no key-down for A before its character"
keys_to "$win" Escape
wait_for said closed || fail "Escape did not close the window"
wait_for process_ended "$demo_pid" || true
if kill -0 "$demo_pid" 2> /dev/null; then fail "the program kept running after its window closed"; fi
wait "$demo_pid" || fail "the program ended with status $?"
demo_pid=""
grep -q . "$work/err" && fail "the program wrote errors"
echo "window system end-to-end: passed"
