#!/usr/bin/env bash
# The real program under Xvfb starts with the template library: the Minimalist category is
# chosen by a click on its tab, the first of its templates by a click on its thumbnail, and
# the library closes with the template on the canvas (its red dot where the template has it).
# Argument: the build folder. Exit 77 when Xvfb or xdotool is missing.
set -euo pipefail
build=$1
source "$(dirname "$0")/xvfb.bash"
require_tools Xvfb xdotool
begin_app_run "$build" 1024x768x24
settings="$XDG_CONFIG_HOME/quillane/settings.ini"

"$program" > "$work/out" 2> "$work/err" &
app_pid=$!
library="^Quillane: Logo Templates$"
find_library() { lib=$(xdotool search --onlyvisible --name "$library" 2> /dev/null | head -n 1); [[ -n "$lib" ]]; }
wait_for find_library || fail "the program did not start with the template library"

# The library is 922 by 692 on this screen (a tenth less), centred (the points below are its
# client area's, wherever a window manager's frame puts it). The wall begins 200 pixels in;
# wait until its first thumbnail has been painted (the wall's light gradient over the
# background, then a frame).
rgb() { "$pixel" "$lib" "$1" "$2"; }
painted() { [[ "$(rgb 215 40)" != "$(rgb 205 40)" ]]; }
wait_for painted || fail "the wall of thumbnails was not painted"
"$tool" shot "$lib" "$build/e2e-template-library.png" || fail "no screenshot of the library"

# Category tabs are 25 pixels high from y 60: "Minimalist style" is the eighth.
click_at "$lib" 100 $((60 + 7 * 25 + 12))
chose() { grep -qx "cat=7" "$settings" 2> /dev/null; }
wait_for chose || fail "the click on the Minimalist tab did not choose it"
# The setting is written once the category's wall is laid out. Its first thumbnail, from
# (15, 15) of the wall, is the lower-case "studio" name with its red dot.
"$tool" shot "$lib" "$build/e2e-template-library-minimal.png" || fail "no screenshot of the category"
click_at "$lib" $((200 + 50)) $((10 + 40))
gone() { ! xdotool search --onlyvisible --name "$library" > /dev/null 2>&1; }
wait_for gone || fail "a click on a template did not close the library"

find_main() { win=$(xdotool search --onlyvisible --name "^Quillane: New Project$" 2> /dev/null | head -n 1); [[ -n "$win" ]]; }
wait_for find_main || fail "the main window is not titled as a new project"
# The canvas shows the 600 by 300 template at 100 %, its centre on the document origin (ox,
# oy): the red dot at (429, 139) of the template is at (ox + 129, oy - 11).
red() { local c; c=$("$pixel" "$win" "$1" "$2"); (( 16#${c:0:2} > 16#${c:2:2} + 100 )); }
read -r ox oy < <(canvas_origin "$win")
wait_for red $((ox + 129)) $((oy - 11)) || fail "the template's red dot is not on the canvas: $("$pixel" "$win" $((ox + 129)) $((oy - 11)))"
# The template's white page near its top left corner, between the grid lines and clear of the panels.
[[ "$("$pixel" "$win" $((ox - 215)) $((oy - 125)))" == "ffffff" ]] || fail "the template's white page is $("$pixel" "$win" $((ox - 215)) $((oy - 125)))"
"$tool" shot "$win" "$build/e2e-template-opened.png" || fail "no screenshot of the canvas"

# The template is unsaved work: closing asks, so end the program directly.
kill "$app_pid"
wait "$app_pid" 2> /dev/null || true
app_pid=""
grep -q . "$work/err" && fail "the program wrote errors"
echo "template library end-to-end: passed"
