#!/usr/bin/env bash
# Under a tiling manager with a floating main window (i3 with a "floating enable" rule), a
# click goes to the window the screen shows under the pointer. The main window is raised by a
# click on its band, then the pointer goes where the first shape of the Objects panel lies:
# when the screen shows the panel there, the click adds that shape to the canvas; when it
# shows the main window over the panel, the click adds nothing and closing asks nothing.
# Argument: the build folder. Exit 77 when Xvfb, xdotool or i3 is missing.
set -euo pipefail
build=$(cd "$1" && pwd)
source "$(dirname "$0")/xvfb.bash"
require_tools Xvfb xdotool xwininfo xprop i3
QUILLANE_E2E_WM=none begin_app_run "$build" 1024x768x24
printf '# i3 config file (v4)\nfont pango:DejaVu Sans 8\nfor_window [title="^Quillane: "] floating enable\n' \
    > "$work/i3.conf"
i3 -c "$work/i3.conf" > "$work/wm.log" 2>&1 &
wm_pid=$!
logs+=("$work/wm.log")
wait_for wm_up_or_gone || true
wm_up || fail "i3 did not start"

echo '{"obj":[]}' > "$work/empty.json"
"$program" "$work/empty.json" > "$work/out" 2> "$work/err" &
app_pid=$!
find_windows() {
    win=$(find_name "^Quillane: ")
    objs=$(find_name "^Objects Library$")
    [[ -n "$win" && -n "$objs" ]]
}
wait_for find_windows || fail "the main window and the Objects panel did not come up"
floating() { xprop -id "$win" I3_FLOATING_WINDOW 2> /dev/null | grep -q "= 1"; }
wait_for floating || true
read -r cx cy < <(canvas_origin "$win")
white() { [[ "$("$pixel" "$win" $((cx + 5)) $((cy + 5)))" == ffffff ]]; }
wait_for white || fail "the canvas did not come up white"

# The band of the main window, right of its menus: a click there raises it under i3.
click_at "$win" 600 20
read -r ox oy ow oh < <(geometry "$objs")
xdotool mousemove --sync $((ox + 10 + 21)) $((oy + 50 + 21))
under=$(xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p')
xdotool click 1
"$tool" shot root "$build/e2e-i3-floating.png" || true
if [[ "$under" == "$objs" ]]; then
    covered() { ! white; }
    wait_for covered || fail "the screen shows the Objects panel, yet a click on its shape added none"
    echo "i3 floating end-to-end: passed (the panel shows over the main window)"
    exit 0
fi
[[ "$under" == "$win" ]] || fail "the pointer is over window $under, neither the main window nor the panel"
"$tool" close "$win"
ended() { ! kill -0 "$app_pid" 2> /dev/null; }
ended_or_asked() { ended || dialog_up "^Quillane$"; }
wait_for ended_or_asked || fail "the program neither ended nor asked"
dialog_up "^Quillane$" && fail "the click on the main window reached the panel hidden below it: a shape was added"
app_pid=""
echo "i3 floating end-to-end: passed (the main window shows over the panel)"
