#!/usr/bin/env bash
# The real program at home on an X desktop, under the window manager of xvfb.bash (or bare):
# the template library at start-up is a modal dialog over the main window and Escape closes
# it; the main window is maximised by the window manager (over the whole screen without one)
# with all of its client area on the screen; a bar menu closes on a click on the canvas and on
# Escape, and Down, Down, Enter runs the second enabled row of one; the edit panel keeps clear of the
# zoom buttons at 96 and at 144 dpi.
# Argument: the build folder. Exit 77 when Xvfb, xdotool or xprop is missing.
set -euo pipefail
build=$1
source "$(dirname "$0")/xvfb.bash"
require_tools Xvfb xdotool xwininfo xprop
begin_app_run "$build" 1024x768x24
mode=bare
with_wm && mode=openbox

props() { xprop -id "$1" "${@:2}" 2> /dev/null; }
library="^Quillane: Logo Templates$"
gone() { ! xdotool search --onlyvisible --name "$1" > /dev/null 2>&1; }
main_up() { win=$(find_name "^Quillane: New Project$"); [[ -n "$win" ]]; }

# 1. The template library at start-up: a dialog, transient for the main window, modal.
"$program" > "$work/out" 2> "$work/err" &
app_pid=$!
wait_for window_up "$library" || fail "the program did not start with the template library"
lib=$(find_name "$library")
owner=$(xdotool search --name "^Quillane$" 2> /dev/null | head -n 1)
[[ -n "$owner" ]] || fail "no main window behind the library"
props "$lib" _NET_WM_WINDOW_TYPE | grep -q "_NET_WM_WINDOW_TYPE_DIALOG" ||
    fail "the library is not typed as a dialog: $(props "$lib" _NET_WM_WINDOW_TYPE)"
[[ "$(props "$lib" WM_TRANSIENT_FOR | awk '{print $NF}')" == "$(printf '0x%x' "$owner")" ]] ||
    fail "the library is not transient for the main window: $(props "$lib" WM_TRANSIENT_FOR)"
props "$lib" _NET_WM_STATE | grep -q "_NET_WM_STATE_MODAL" ||
    fail "the library is not modal: $(props "$lib" _NET_WM_STATE)"
props "$lib" WM_NORMAL_HINTS | grep -q "program specified maximum size" ||
    fail "the library may be resized: $(props "$lib" WM_NORMAL_HINTS)"
"$tool" shot root "$build/e2e-desktop-$mode-library.png" || true
press "$library" Escape
wait_for gone "$library" || fail "Escape did not close the template library"

# 2. The main window: maximised, and its whole client area (scroll bars, grip) on the screen.
wait_for main_up || fail "no main window after the library"
if [[ "$mode" == openbox ]]; then
    maximised() {
        local s
        s=$(props "$win" _NET_WM_STATE)
        [[ "$s" == *_NET_WM_STATE_MAXIMIZED_VERT* && "$s" == *_NET_WM_STATE_MAXIMIZED_HORZ* ]]
    }
    wait_for maximised || fail "the main window is not maximised: $(props "$win" _NET_WM_STATE)"
fi
read -r wx wy ww wh < <(geometry "$win")
((wx >= 0 && wy >= 0 && wx + ww <= 1024 && wy + wh <= 768)) ||
    fail "the main window's client area $ww x $wh at $wx,$wy is not all on the screen"
if [[ "$mode" == bare ]]; then
    [[ "$wx $wy $ww $wh" == "0 0 1024 768" ]] || fail "without a window manager the main window is $ww x $wh at $wx,$wy"
fi
read -r ox oy < <(canvas_origin "$win")
white() { [[ "$("$pixel" "$win" $((ox + 5)) $((oy + 5)))" == ffffff ]]; }
wait_for white || fail "the canvas did not come up white"
"$tool" shot root "$build/e2e-desktop-$mode-main.png" || true

# 3. The Edit menu (its button at 105..205 of the band) closes on a click on the canvas and
# on Escape; the menu shows on the screen where the ruler under the button was.
root=$(xwininfo -root | awk '/Window id:/ {print $4}')
probe() { "$pixel" "$root" $((wx + probe_x)) $((wy + 48)); }
menu_open() { [[ "$(probe)" != "$under" ]]; }
menu_closed() { ! menu_open; }
probe_x=150
under=$(probe)
open_edit_menu() {
    click_at "$win" 155 20
    wait_for menu_open || fail "the Edit menu did not open ($1)"
}
open_edit_menu "first"
click_at "$win" $((ox - 150)) $((oy + 100))
wait_for menu_closed || fail "a click on the canvas did not close the menu"
open_edit_menu "second"
keys_to "$win" Escape
wait_for menu_closed || fail "Escape did not close the menu"
# The Help menu (its button at 208..308): "Help..." and "Install Additional Fonts..." are its
# first two rows; the second opens its dialog.
probe_x=260
under=$(probe)
click_at "$win" 258 20
wait_for menu_open || fail "the Help menu did not open"
keys_to "$win" Down Down Return
wait_for window_up "^Install Additional Fonts$" || fail "Down, Down, Enter did not run Install Additional Fonts..."
wait_for menu_closed || fail "the menu stayed open after its row ran"
"$tool" shot root "$build/e2e-desktop-$mode-fonts-dialog.png" || true
press "^Install Additional Fonts$" Escape
wait_for gone "^Install Additional Fonts$" || fail "Escape did not close the Install Additional Fonts dialog"

# 4. The edit panel and the zoom buttons: the panel lies right of the zoom control or below
# the band (T(k) = k × dpi / 100 above 100 dpi, truncated).
panel_clear() {
    local dpi=$1 t100 t40 t30 px py pw ph
    t100=$((100 * dpi / 100)) t40=$((40 * dpi / 100)) t30=$((30 * dpi / 100))
    ((dpi <= 100)) && t100=100 t40=40 t30=30
    local zoom_right=$((4 * t100 + t40 / 2 - (t40 - t30) / 2))
    wait_for window_up "^Edit Selected Object" || fail "no edit panel at $dpi dpi"
    read -r px py pw ph < <(geometry "$(find_name "^Edit Selected Object")")
    ((px - wx >= zoom_right || py - wy >= t40)) ||
        fail "at $dpi dpi the edit panel (from $((px - wx)),$((py - wy))) covers the zoom buttons (to $zoom_right)"
}
panel_clear 96
kill "$app_pid"
wait "$app_pid" 2> /dev/null || true
app_pid=""
grep -q . "$work/err" && fail "the program wrote errors"

[[ -n "$wm_pid" ]] && kill "$wm_pid" 2> /dev/null || true
kill "$xvfb_pid" 2> /dev/null || true
wait 2> /dev/null || true
wm_pid="" xvfb_pid=""
start_xvfb 1024x768x24 144
echo '{"obj":[]}' > "$work/empty.json"
"$program" "$work/empty.json" > "$work/out" 2> "$work/err" &
app_pid=$!
main_up() { win=$(find_name "^Quillane: "); [[ -n "$win" ]]; }
wait_for main_up || fail "no main window at 144 dpi"
read -r wx wy ww wh < <(geometry "$win")
panel_clear 144
"$tool" shot root "$build/e2e-desktop-$mode-144.png" || true
grep -q . "$work/err" && fail "the program wrote errors at 144 dpi"
echo "desktop end-to-end ($mode): passed"
