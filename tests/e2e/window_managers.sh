#!/usr/bin/env bash
# The real program under the window manager QUILLANE_E2E_WM names: openbox, a stacking one
# with a taskbar (icewm) or a tiling one (i3). A project with a name beyond ASCII and Latin-1
# opens from the command line: the window's names say it in full, the main window is the
# active one, the panels stay out of the taskbar and the pager, are of the program's window
# group, stand above the main window and keep the same place on its client area under every
# manager. Each dialog gives the activation back to the main window when it closes; a
# restored main window is smaller than the work area and all on the screen, with no panel
# below its foot (under the stacking managers); a panel closed by the manager hides and comes back when the program is
# activated again from another one, as does a panel the manager iconified alone. Escape in a
# panel's drop-down list leaves the X focus on the main window; the save question after a
# click in a panel stands over the main window, centred on it. Started on the template
# library, the library is all on the screen, F1 over it opens the help (an opener that fails
# is told over the library) and the panels lie where they lie at a start with a project; a
# window the manager takes on late (busy at the program's start) is maximised.
# Argument: the build folder. Exit 77 when Xvfb, xdotool, xprop or the manager is missing.
set -euo pipefail
build=$(cd "$1" && pwd)
source "$(dirname "$0")/xvfb.bash"
require_tools Xvfb xdotool xwininfo xprop
desk=${QUILLANE_E2E_WM:-openbox}
if [[ "$desk" == none ]] || ! command -v "$desk" > /dev/null; then
    echo "SKIPPED: no window manager '$desk' to run under"
    exit 77
fi
# The helpers start openbox; this run starts the manager it is about itself. QUILLANE_E2E_DPI
# gives the screen's dpi (96 unless told), by which the program lays itself out: the places
# below are its 96-dpi places, scaled (px).
dpi=${QUILLANE_E2E_DPI:-96}
px() { echo $(($1 * dpi / 96)); }
dpi_tag=""
((dpi == 96)) || dpi_tag="-${dpi}dpi"
QUILLANE_E2E_WM=none begin_app_run "$build" 1024x768x24 "$dpi"
export LC_ALL=C.UTF-8

start_desktop() {
    # Each manager replaces the background shell, so that wm_pid is the manager's own.
    case "$desk" in
    openbox) exec openbox --sm-disable ;;
    i3)
        printf '# i3 config file (v4)\nfont pango:DejaVu Sans 8\n' > "$work/i3.conf"
        exec i3 -c "$work/i3.conf"
        ;;
    icewm) HOME="$work" exec icewm ;;
    *) fail "no way to start the window manager '$desk'" ;;
    esac > "$work/wm.log" 2>&1 &
    wm_pid=$!
    logs+=("$work/wm.log")
    wait_for wm_up_or_gone || wait_for wm_up_or_gone || wait_for wm_up_or_gone || true
    kill -0 "$wm_pid" 2> /dev/null || fail "$desk quit at its start"
    wm_up || fail "$desk did not start"
}
start_desktop
stacking=1
[[ "$desk" == i3 ]] && stacking=0

props() { xprop -id "$1" "${@:2}" 2> /dev/null; }
hex() { printf '0x%x' "$1"; }
active() { xprop -root _NET_ACTIVE_WINDOW 2> /dev/null | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p'; }
active_is() { [[ "$(active)" == "$(hex "$1")" ]]; }
expect_active() {
    wait_for active_is "$1" || fail "$2: the active window is $(window_said "$(($(active) + 0))"), not the main window"
}

# 1. A project named on the command line, its name in Latin-1 letters and beyond.
name="Café Łódź.json"
echo '{"obj":[]}' > "$work/$name"
(cd "$work" && exec "$program" "$name") > "$work/out" 2> "$work/err" &
app_pid=$!
main_up() { win=$(find_name "^Quillane: Caf"); [[ -n "$win" ]]; }
wait_for main_up || fail "no main window for the project"
title="Quillane: $name"
for p in WM_NAME _NET_WM_NAME WM_ICON_NAME _NET_WM_ICON_NAME; do
    props "$win" "$p" | grep -qF "= \"$title\"" || fail "$p is not \"$title\": $(props "$win" "$p")"
done
props "$win" WM_CLIENT_MACHINE | grep -qF "= \"$(uname -n)\"" ||
    fail "no WM_CLIENT_MACHINE beside _NET_WM_PID: $(props "$win" WM_CLIENT_MACHINE)"

panel_names=("^Objects Library$" "^Styles Library$" "^Edit Selected Object")
panels_up() { local n; for n in "${panel_names[@]}"; do window_up "$n" || return 1; done; }
wait_for panels_up || fail "the panels did not come up"
objects=$(find_name "^Objects Library$")
styles=$(find_name "^Styles Library$")
edit=$(find_name "^Edit Selected Object")
expect_active "$win" "at start-up with a project"

# 2. The panels: out of the taskbar and the pager, in the program's group, above the window.
group() { props "$1" WM_HINTS | sed -n 's/.*group leader: *//p'; }
[[ -n "$(group "$win")" ]] || fail "the main window names no window group: $(props "$win" WM_HINTS)"
stack_index() {
    xprop -root _NET_CLIENT_LIST_STACKING 2> /dev/null | sed 's/.*# //; s/, /\n/g' |
        grep -nx "$(hex "$1")" | cut -d: -f1
}
above_main() {
    local m p
    m=$(stack_index "$win") p=$(stack_index "$1")
    [[ -n "$m" && -n "$p" ]] && ((p > m))
}
for p in "$objects" "$styles" "$edit"; do
    s=$(props "$p" _NET_WM_STATE)
    [[ "$s" == *_NET_WM_STATE_SKIP_TASKBAR* && "$s" == *_NET_WM_STATE_SKIP_PAGER* ]] ||
        fail "panel $(window_said "$p") is not kept out of the taskbar and the pager: $s"
    [[ "$(group "$p")" == "$(group "$win")" ]] || fail "panel $(window_said "$p") is not in the main window's group"
    wait_for above_main "$p" ||
        fail "panel $(window_said "$p") is not above the main window: $(xprop -root _NET_CLIENT_LIST_STACKING)"
done

# 3. The panels' place on the client area, the same under every manager (96 dpi): the Objects
# panel 25 pixels in from the left, the Styles panel from the right, both 65 below the top.
maximised() {
    local s
    s=$(props "$win" _NET_WM_STATE)
    [[ "$s" == *_NET_WM_STATE_MAXIMIZED_VERT* && "$s" == *_NET_WM_STATE_MAXIMIZED_HORZ* ]]
}
((stacking)) && { wait_for maximised || fail "the main window is not maximised: $(props "$win" _NET_WM_STATE)"; }
# Sets wx wy ww wh, ox oy ow oh and sx sy sw sh (the caller's locals) to the geometry of the
# main window, the Objects panel and the Styles panel.
read_panels() {
    read -r wx wy ww wh < <(geometry "$win")
    read -r ox oy ow oh < <(geometry "$objects")
    read -r sx sy sw sh < <(geometry "$styles")
}
offsets() {
    local wx wy ww wh ox oy ow oh sx sy sw sh
    read_panels
    echo "$((ox - wx)),$((oy - wy)) $((wx + ww - sx - sw)),$((sy - wy))"
}
# Both side panels 25 in from their edges and level, below the band (and below the edit panel
# when the band has no room for it, as at 144 dpi on this screen).
placed() {
    local o lt rt
    o=$(offsets)
    [[ "$o" =~ ^25,([0-9]+)\ 25,([0-9]+)$ ]] || return 1
    lt=${BASH_REMATCH[1]} rt=${BASH_REMATCH[2]}
    ((lt == rt && lt >= 25 + $(px 40)))
}
wait_for placed || fail "the panels lie at $(offsets) from the client's left and right edges and top, not 25 in and level below the band"
project_offsets=$(offsets)
on_screen() {
    local wx wy ww wh
    read -r wx wy ww wh < <(geometry "$win")
    ((wx >= 0 && wy >= 0 && wx + ww <= 1024 && wy + wh <= 768))
}
on_screen || fail "the main window's client area $(geometry "$win") is not all on the screen"
"$tool" shot root "$build/e2e-wm-$desk$dpi_tag-main.png" || true

# 4. Each dialog closes back to the main window: the project save dialog (Ctrl+Alt+P) and
# Install Additional Fonts (the Help menu's second row).
dialog_active() {
    local a
    a=$(active)
    [[ -n "$a" ]] && (( a != win )) && [[ "$(owner_of "$a")" == "$(hex "$win")" ]]
}
keys_to "$win" ctrl+alt+p
wait_for dialog_active || fail "Ctrl+Alt+P did not bring up the project save dialog"
"$tool" shot root "$build/e2e-wm-$desk$dpi_tag-dialog.png" || true
keys_to "$(($(active) + 0))" Escape
expect_active "$win" "after the project save dialog"
root=$(xwininfo -root | awk '/Window id:/ {print $4}')
read -r wx wy ww wh < <(geometry "$win")
under=$("$pixel" "$root" $((wx + $(px 260))) $((wy + $(px 48))))
help_open() { [[ "$("$pixel" "$root" $((wx + $(px 260))) $((wy + $(px 48))))" != "$under" ]]; }
click_at "$win" "$(px 258)" "$(px 20)"
wait_for help_open || fail "the Help menu did not open"
keys_to "$win" Down Down Return
wait_for window_up "^Install Additional Fonts$" || fail "the Help menu did not open Install Additional Fonts"
press "^Install Additional Fonts$" Escape
expect_active "$win" "after Install Additional Fonts"
# Nor did the panels come to ask for attention meanwhile (which puts them in a taskbar).
for p in "$objects" "$styles" "$edit"; do
    [[ "$(props "$p" _NET_WM_STATE)" != *_NET_WM_STATE_DEMANDS_ATTENTION* ]] ||
        fail "panel $(window_said "$p") asks for attention: $(props "$p" _NET_WM_STATE)"
done

# Keys reach a panel the user clicked, through the main window that keeps the focus: Right
# in the Styles panel shows its next category (the first swatch changes).
swatch() { "$pixel" "$styles" "$(px 32)" "$(px 70)"; }
before=$(swatch)
click_at "$styles" "$(px 100)" "$(px 10)"
next_category() { [[ "$(swatch)" != "$before" ]]; }
keys_to "$win" Right
wait_for next_category || fail "Right in the clicked Styles panel did not show its next category"

# A drop-down list of a panel closed with Escape gives the keyboard back to the program: the
# X focus is on the main window, not on the root window where the server puts it back as the
# list unmaps. The Objects panel's category field opens the list.
list_open_at=$(px 80)
under_field=$("$pixel" "$root" "$(($(geometry "$objects" | cut -d' ' -f1) + $(px 125)))" \
    "$(($(geometry "$objects" | cut -d' ' -f2) + $(px 36) + list_open_at))")
list_open() {
    local ox oy ow oh
    read -r ox oy ow oh < <(geometry "$objects")
    [[ "$("$pixel" "$root" $((ox + $(px 125))) $((oy + $(px 36) + list_open_at)))" != "$under_field" ]]
}
x_focus_on_main() { [[ "$(xdotool getwindowfocus 2> /dev/null)" == "$((win))" ]]; }
click_at "$objects" "$(px 125)" "$(px 36)"
wait_for list_open || fail "a click on the Objects panel's category field opened no list"
"$tool" shot root "$build/e2e-wm-$desk$dpi_tag-list.png" || true
xdotool key Escape
list_closed() { ! list_open; }
wait_for list_closed || fail "Escape did not close the Objects panel's category list"
wait_for x_focus_on_main ||
    fail "after Escape in the panel's list the X focus is on $(window_said "$(xdotool getwindowfocus 2> /dev/null)"), not the main window"
# The manager's active window is the program's still: the main window, or the panel clicked
# (a tiling manager makes a clicked panel its active window).
ours_active() { active_is "$win" || [[ "$(owner_of "$(($(active) + 0))")" == "$(hex "$win")" ]]; }
wait_for ours_active || fail "after Escape in the panel's list the active window is $(window_said "$(($(active) + 0))")"

# The save question after a click in a panel stands over the main window, in its middle: a
# shape from the Objects panel changes the document, and the manager closes the window.
read -r cx cy < <(canvas_origin "$win")
canvas=$("$pixel" "$win" "$cx" "$cy")
click_at "$objects" "$(px 31)" "$(px 71)"
shape_added() { [[ "$("$pixel" "$win" "$cx" "$cy")" != "$canvas" ]]; }
wait_for shape_added || fail "a click on a shape of the Objects panel put nothing on the canvas"
"$tool" close "$win"
wait_for dialog_up "^Quillane$" || fail "closing the changed document asked no question"
question=$(find_dialog "^Quillane$")
[[ "$(owner_of "$question")" == "$(hex "$win")" ]] ||
    fail "the save question stands over $(window_said "$(owner_of "$question")"), not the main window"
centred() {
    local wx wy ww wh qx qy qw qh
    read -r wx wy ww wh < <(geometry "$win")
    read -r qx qy qw qh < <(geometry "$question")
    local dx=$((qx + qw / 2 - wx - ww / 2)) dy=$((qy + qh / 2 - wy - wh / 2))
    ((dx * dx <= 40 * 40 && dy * dy <= 60 * 60))
}
wait_for centred || fail "the save question at $(geometry "$question") is not centred on the main window at $(geometry "$win")"
"$tool" shot root "$build/e2e-wm-$desk$dpi_tag-question.png" || true
keys_to "$question" Escape
expect_active "$win" "after the save question was cancelled"
kill -0 "$app_pid" 2> /dev/null || fail "Cancel in the save question ended the program"

# 5. Restored from maximised, the window is smaller than the work area and all on the screen,
# and the panels followed it.
if ((stacking)); then
    read -r aw ah < <(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g' | awk '{print $3, $4}')
    "$tool" ask "$win" restore
    restored() {
        local wx wy ww wh
        read -r wx wy ww wh < <(geometry "$win")
        ((ww < aw && wh < ah)) && on_screen && ! maximised
    }
    wait_for restored || fail "restored, the window is $(geometry "$win") in a work area of $aw x $ah"
    beside() { [[ "$(offsets)" == 25,*" "25,* ]]; }
    wait_for beside || fail "after the restore the panels lie at $(offsets), not 25 in from the client's edges"
    # The side panels kept their gap to the client's foot: none hangs below the window, unless
    # it is at its least height (300) and the window too short for it.
    feet() {
        local wx wy ww wh ox oy ow oh sx sy sw sh
        read_panels
        echo "$((wy + wh - oy - oh)) $oh $((wy + wh - sy - sh)) $sh"
    }
    above_foot() {
        local a ah b bh
        read -r a ah b bh < <(feet)
        ((a > 0 || ah == 300)) && ((b > 0 || bh == 300))
    }
    wait_for above_foot || fail "after the restore the panels end $(feet) (gap, height) above the window's foot"
    "$tool" shot root "$build/e2e-wm-$desk$dpi_tag-restored.png" || true
fi

# 6. A panel closed by the manager hides (the window stays); activated again from another
# program, the main window brings it back.
"$tool" ask "$objects" close
hidden() { ! viewable "$objects"; }
wait_for hidden || fail "the Objects panel stayed on the screen after a close request"
xwininfo -id "$objects" > /dev/null 2>&1 || fail "the close request destroyed the Objects panel"
kill -0 "$app_pid" 2> /dev/null || fail "the program ended on a panel's close request"
# The other program: the window system's own test window.
"$build/e2e_window_demo" > "$work/other.out" 2>&1 &
other_pid=$!
other_up() { other=$(find_name "^Quillane window test$"); [[ -n "$other" ]]; }
wait_for other_up || fail "the other program's window did not come up"
xdotool windowactivate "$other" 2> /dev/null || true
wait_for active_is "$other" || fail "the other program's window could not be activated"
hidden || fail "the Objects panel came back while another program was active"
xdotool windowactivate "$win" 2> /dev/null || true
expect_active "$win" "back from the other program"
wait_for viewable "$objects" || fail "the Objects panel did not come back with the main window"
# (A tiling manager shares the screen with the other window: the main window may be narrower
# than its minimum, which the program does not follow; the Objects panel keeps to the left.)
objects_placed() { [[ "$(offsets)" == "25,"* ]]; }
wait_for objects_placed || fail "the Objects panel came back at $(offsets), not 25 in from the client's left"
# Iconified alone by a stacking manager (from a pager or a key), the Styles panel comes back
# the same way.
if ((stacking)); then
    "$tool" ask "$styles" iconify
    styles_gone() { ! viewable "$styles"; }
    wait_for styles_gone || fail "the Styles panel stayed on the screen when iconified"
    xdotool windowactivate "$other" 2> /dev/null || true
    wait_for active_is "$other" || fail "the other program's window could not be activated again"
    xdotool windowactivate "$win" 2> /dev/null || true
    expect_active "$win" "back from the other program after the iconify"
    wait_for viewable "$styles" || fail "the iconified Styles panel did not come back with the main window"
    s=$(props "$styles" _NET_WM_STATE)
    [[ "$s" == *_NET_WM_STATE_SKIP_TASKBAR* && "$s" != *_NET_WM_STATE_HIDDEN* ]] ||
        fail "the Styles panel came back in the state $s"
fi
kill "$other_pid" 2> /dev/null || true

# Ends the program as a session end does; the work the save question kept unsaved is kept
# aside, and said so.
end_program() {
    kill "$app_pid"
    wait "$app_pid" 2> /dev/null || true
    app_pid=""
    grep -v "^quillane: the unsaved work was kept in " "$work/err" | grep -q . && fail "the program wrote errors"
    return 0
}
end_program

# 7. Started without a project, on the template library: the library is all on the screen
# (a manager that places it from its first size hints would put it off the screen's edges);
# F1 over it opens the help with the desktop's opener, and an opener that fails says so over
# the library. The help's opener here writes down what it was given and fails as one that
# found no browser does.
mkdir -p "$work/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$1" > "%s/opened"\nexit 3\n' "$work" > "$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export XDG_DATA_HOME="$work/data-library" XDG_CONFIG_HOME="$work/config-library"
start_on_library() {
    PATH="$work/bin:$PATH" "$program" > "$work/out" 2> "$work/err" &
    app_pid=$!
    library_up() { library=$(find_name "^Quillane: Logo Templates$"); [[ -n "$library" ]]; }
    wait_for library_up || fail "no template library at a start without a project"
}
start_on_library
library_on_screen() {
    local x y w h
    read -r x y w h < <(geometry "$library")
    ((x >= 0 && y >= 0 && x + w <= 1024 && y + h <= 768))
}
wait_for library_on_screen || fail "the template library at $(geometry "$library") is not all on the 1024 x 768 screen"
"$tool" shot root "$build/e2e-wm-$desk$dpi_tag-library.png" || true
keys_to "$library" F1
help_asked() { [[ -s "$work/opened" ]]; }
wait_for help_asked || fail "F1 over the template library did not start the help's opener"
grep -q "help/index.html$" "$work/opened" || fail "F1 opened $(cat "$work/opened"), not the help page"
owned_by_library() { dialog_up "^Quillane$" && [[ "$(owner_of "$(find_dialog "^Quillane$")")" == "$(hex "$library")" ]]; }
wait_for owned_by_library || fail "the opener's failure was not told over the template library"
"$tool" shot root "$build/e2e-wm-$desk$dpi_tag-help-failed.png" || true
keys_to "$(find_dialog "^Quillane$")" Escape
wait_for window_up "^Quillane: Logo Templates$" || fail "the help message closed the template library"

# The library closed, the side panels lie where they lie at a start with a project, though the
# window was laid out before it was maximised.
keys_to "$library" Escape
new_project_up() { win=$(find_name "^Quillane: New Project"); [[ -n "$win" ]]; }
wait_for new_project_up || fail "Escape in the template library opened no new project"
wait_for panels_up || fail "the panels did not come up after the template library"
objects=$(find_name "^Objects Library$")
styles=$(find_name "^Styles Library$")
same_place() { [[ "$(offsets)" == "$project_offsets" ]]; }
wait_for same_place || fail "after the template library the panels lie at $(offsets), not at $project_offsets as at a start with a project"
end_program

# 8. The program started while a stacking manager is busy (as one still starting is): the
# window is waiting to be taken on when the program goes on without it. Taken on at last, it
# is maximised. (A tiling manager gives it the screen whatever its state.) The manager goes on
# however the run ends.
if ((stacking)); then
    trap 'kill -CONT "$wm_pid" 2> /dev/null; end_app_run' EXIT
    kill -STOP "$wm_pid"
    (cd "$work" && exec "$program" "$name") > "$work/out" 2> "$work/err" &
    app_pid=$!
    panels_made() { [[ -n "$(xdotool search --name "^Objects Library$" 2> /dev/null)" ]]; }
    wait_for panels_made || fail "the program did not go on while the manager was busy"
    kill -CONT "$wm_pid"
    wait_for main_up || fail "no main window once the manager went on"
    wait_for maximised || fail "taken on late, the window is not maximised: $(props "$win" _NET_WM_STATE)"
    wide() { local wx wy ww wh; read -r wx wy ww wh < <(geometry "$win"); ((ww > 1000 && wh > 600)); }
    wait_for wide || fail "taken on late, the window is $(geometry "$win"), not as large as the screen"
    end_program
fi
echo "window managers end-to-end ($desk): passed"
