#!/usr/bin/env bash
# The canvas in the real program under Xvfb: a square of a project is dragged with the mouse
# and shows at its new place (and no longer at the old one), and a drag on empty space shows
# the dashed rubber band while the button is held.
# Argument: the build folder. Exit 77 when Xvfb or xdotool is missing.
set -euo pipefail
build=$1
source "$(dirname "$0")/xvfb.bash"
require_tools Xvfb xdotool
begin_run
start_xvfb 1024x768x24
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
unset QUILLANE_SETTINGS_FILE QUILLANE_PROGRAM_DIR

# A red square 200 pixels across centred on the document origin, the canvas centre (ox, oy):
# it covers 100 pixels round it.
project="$work/square.json"
cat > "$project" << 'JSON'
{"obj":[{"typ":1,"d":[[0,-100,-100],[1,100,-100],[1,100,100],[1,-100,100]],
 "clr":{"b":220,"c":30,"d":20},"m":{"a":1,"b":0,"c":0,"d":1,"tx":0,"ty":0}}]}
JSON

"$build/quillane" "$project" > "$work/out" 2> "$work/err" &
demo_pid=$!
main_window() { win=$(xdotool search --onlyvisible --name "^Quillane: " 2> /dev/null | head -n 1); [[ -n "$win" ]]; }
wait_for main_window || fail "no main window"
rgb() { "$build/e2e_pixel" "$win" "$1" "$2"; }
red() { local c; c=$(rgb "$1" "$2"); (( 16#${c:0:2} > 16#${c:2:2} + 100 )); }
not_red() { ! red "$1" "$2"; }
read -r ox oy < <(canvas_origin "$win")
wait_for red $((ox - 82)) $((oy - 84)) || fail "the square is not on the canvas: $(rgb $((ox - 82)) $((oy - 84)))"

# Drag the square by (100, 50): the first move selects it, the rest move it.
point_at "$win" "$ox" "$oy"
xdotool mousedown 1
for d in "18 9" "48 24" "78 39" "100 50"; do
    read -r dx dy <<< "$d"
    point_at "$win" $((ox + dx)) $((oy + dy))
done
wait_for red $((ox + 188)) $((oy + 136)) || fail "the dragged square does not show at its new place: $(rgb $((ox + 188)) $((oy + 136)))"
xdotool mouseup 1
wait_for not_red $((ox - 82)) $((oy - 84)) || fail "the square still shows at its old place: $(rgb $((ox - 82)) $((oy - 84)))"
red $((ox + 188)) $((oy + 136)) || fail "the square left its new place on the release: $(rgb $((ox + 188)) $((oy + 136)))"
"$build/e2e_window_tool" shot "$win" "$build/e2e-canvas-drag.png" || fail "no screenshot of the drag"

# A band from (320, 120) to (480, 220), over empty space between the floating panels: its top
# edge is dashed black and white.
dashed() {
    local x black=0 c
    for ((x = 330; x < 470; x += 3)); do
        c=$(rgb "$x" 120)
        [[ "$c" == "000000" ]] && black=$((black + 1))
    done
    ((black > 5))
}
point_at "$win" 320 120
xdotool mousedown 1
for p in "330 130" "400 180" "480 220"; do point_at "$win" $p; done
wait_for dashed || fail "no rubber band along y 120: $(rgb 330 120) $(rgb 331 120) $(rgb 332 120)"
"$build/e2e_window_tool" shot "$win" "$build/e2e-canvas-band.png" || fail "no screenshot of the band"
xdotool mouseup 1
band_gone() { ! dashed; }
wait_for band_gone || fail "the rubber band stayed after the release"

grep -q . "$work/err" && fail "the program wrote errors"
echo "canvas end-to-end: passed"
