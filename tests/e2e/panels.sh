#!/usr/bin/env bash
# The floating panels of the real program under Xvfb: the Objects and Styles panels come up
# over the main window, dragging the Objects panel by its title moves it with the cursor, and
# a click on a shape in its gallery puts that shape on the canvas.
# Argument: the build folder. Exit 77 when Xvfb or xdotool is missing.
set -euo pipefail
build=$1
source "$(dirname "$0")/xvfb.bash"
require_tools Xvfb xdotool
program="$build/quillane"
pixel="$build/e2e_pixel"
tool="$build/e2e_window_tool"
begin_run
start_xvfb 1024x768x24
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
unset QUILLANE_SETTINGS_FILE QUILLANE_PROGRAM_DIR

# An empty project on the command line: the program opens it instead of the template library.
project="$work/empty.json"
echo '{"obj":[]}' > "$project"
"$program" "$project" > "$work/out" 2> "$work/err" &
demo_pid=$!

find_named() { xdotool search --onlyvisible --name "$1" 2> /dev/null | head -n 1; }
find_windows() {
    win=$(find_named "^Quillane: ")
    objs=$(find_named "^Objects Library$")
    styles=$(find_named "^Styles Library$")
    [[ -n "$win" && -n "$objs" && -n "$styles" ]]
}
wait_for find_windows || fail "the main window and its panels did not come up"

# Top-left corner of a window on the screen, as "x y".
origin() { local x y w h; read -r x y w h < <(geometry "$1"); echo "$x" "$y"; }
rgb() { "$pixel" "$win" "$1" "$2"; }
pixel_is() { [[ "$(rgb "$1" "$2")" == "$3" ]]; }
# The canvas page is painted before anything is clicked (white beside the document origin).
read -r cx cy < <(canvas_origin "$win")
wait_for pixel_is $((cx + 5)) $((cy + 5)) ffffff || fail "the canvas page is $(rgb $((cx + 5)) $((cy + 5))), not white"
"$tool" shot root "$build/e2e-panels.png" || fail "no screenshot"

# The Objects panel opens 25 pixels from the left of the main window's client area, below
# the band.
read -r mx my mw mh < <(geometry "$win")
read -r ox oy < <(origin "$objs")
[[ "$ox" == $((mx + 25)) && "$oy" == $((my + 65)) ]] ||
    fail "the Objects panel opened at $ox,$oy, not 25,65 from the main window's client at $mx,$my"

# Drag it by its title, in steps, 150 right and 40 down.
xdotool mousemove --sync $((ox + 120)) $((oy + 10)) mousedown 1
for step in 1 2 3 4 5; do xdotool mousemove --sync $((ox + 120 + 30 * step)) $((oy + 10 + 8 * step)); done
xdotool mouseup 1
moved() { read -r nx ny < <(origin "$objs"); [[ "$nx" == $((ox + 150)) && "$ny" == $((oy + 40)) ]]; }
wait_for moved || fail "the panel is at $nx,$ny after the drag, not $((ox + 150)),$((oy + 40))"

# A click on the first shape of the gallery (10 pixels in, below the 25-pixel title and the
# category list) adds it at the document origin: the white beside it takes the shape's colour.
read -r ox oy < <(origin "$objs")
xdotool mousemove --sync $((ox + 10 + 21)) $((oy + 50 + 21)) click 1
covered() { ! pixel_is $((cx + 5)) $((cy + 5)) ffffff; }
wait_for covered || fail "no shape appeared on the canvas"
"$tool" shot root "$build/e2e-panels-shape.png" || fail "no screenshot of the shape"

grep -q . "$work/err" && fail "the program wrote errors"
echo "panels end-to-end: passed"
