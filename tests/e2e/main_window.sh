#!/usr/bin/env bash
# The real program under Xvfb: it starts with no project, the template library it shows is
# closed, the main window is over the screen with the band and the canvas, a screenshot is
# taken and checked, and closing the window as a window manager does ends the program cleanly.
# Argument: the build folder (a runnable program folder). Exit 77 when Xvfb or xdotool is missing.
set -euo pipefail
build=$1
source "$(dirname "$0")/xvfb.bash"
require_tools Xvfb xdotool xwininfo
shot="$build/e2e-main-window.png"
begin_app_run "$build" 1024x768x24

"$program" > "$work/out" 2> "$work/err" &
app_pid=$!
# Start-up without a project shows the template library; its close box leaves a blank canvas.
library="^Quillane: Logo Templates$"
find_library() { lib=$(xdotool search --onlyvisible --name "$library" 2> /dev/null | head -n 1); [[ -n "$lib" ]]; }
wait_for find_library || fail "the template library did not open at start-up"
"$tool" close "$lib"
library_gone() { ! xdotool search --onlyvisible --name "$library" > /dev/null 2>&1; }
wait_for library_gone || fail "the template library did not close"
find_window() { win=$(xdotool search --onlyvisible --name "^Quillane: New Project$" 2> /dev/null | head -n 1); [[ -n "$win" ]]; }
wait_for find_window || fail "the main window did not come up"

# Painting is asynchronous: wait until the canvas page in the middle of the window is white
# (between the grid lines through the document origin, ox, oy).
rgb() { "$pixel" "$win" "$1" "$2"; }
pixel_is() { [[ "$(rgb "$1" "$2")" == "$3" ]]; }
read -r ox oy < <(canvas_origin "$win")
wait_for pixel_is $((ox + 5)) $((oy + 5)) ffffff || fail "the canvas page is $(rgb $((ox + 5)) $((oy + 5))), not white"
"$tool" shot "$win" "$shot" || fail "no screenshot"

# The rulers: light, with the ticks darker than the ruler beside them. The edit panel covers
# the ruler right of the document origin, so the tick 200 pixels left of it (20 pixels into
# the canvas area) is the one looked at.
[[ "$(rgb $((ox - 197)) 50)" != "$(rgb $((ox - 200)) 58)" ]] || fail "no tick on the horizontal ruler 200 left of the origin"

# The band at the top: the gradient's blue end in its first rows, lighter further down.
blue_over_red() { local c; c=$(rgb "$1" "$2"); (( 16#${c:4:2} > 16#${c:0:2} )); }
blue_over_red 10 1 || fail "the band's top is $(rgb 10 1), not blue"
# Around the page: the blue glow beside it, the white rim just outside it.
blue_over_red $((ox - 212)) "$oy" || fail "beside the page is $(rgb $((ox - 212)) "$oy"), not the blue surround"

# A click on File opens its menu below the button: wait until the ruler under it is covered.
before=$(rgb 60 75)
click_at "$win" 50 20
root=$(xwininfo -root | awk '/Window id:/ {print $4}')
read -r wx wy ww wh < <(geometry "$win")
menu_open() { [[ "$("$pixel" "$root" $((wx + 60)) $((wy + 75)))" != "$before" ]]; }
wait_for menu_open || fail "the File menu did not open"
"$tool" shot root "$build/e2e-main-menu.png" || fail "no screenshot of the menu"

"$tool" close "$win"
wait_for process_ended "$app_pid" || true
if kill -0 "$app_pid" 2> /dev/null; then fail "the program kept running after its window was closed"; fi
wait "$app_pid" || fail "the program ended with status $?"
app_pid=""
grep -q . "$work/err" && fail "the program wrote errors"
echo "main window end-to-end: passed"
