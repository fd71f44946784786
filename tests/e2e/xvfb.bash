# Helpers the end-to-end scripts source: tool checks, bounded polling, an Xvfb on a free
# display and the failure report. A script sets `work` (its temporary folder) and `logs` (the
# files to show when it fails) before calling them.

# Exits 77 (skipped) when one of the tools is not installed. The helpers below that drive a
# window with xdotool look at it with xwininfo first.
require_tools() {
    local tool
    [[ " $* " == *" xdotool "* ]] && set -- "$@" xwininfo
    for tool in "$@"; do
        if ! command -v "$tool" > /dev/null; then
            echo "SKIPPED: $tool is not installed"
            exit 77
        fi
    done
}

fail() {
    echo "FAILED: $*"
    echo "--- what the programs said:"
    cat "${logs[@]}" 2> /dev/null || true
    exit 1
}

# Polls a command until it succeeds, 0.1 s apart, for a minute on the clock: on a loaded
# machine every look (a process started, a round trip to the server) takes several times its
# usual share, so a bound by the number of looks would shrink just when the program is slow.
wait_for() {
    local end=$((SECONDS + 60))
    while ((SECONDS < end)); do
        if "$@"; then return 0; fi
        sleep 0.1
    done
    "$@"
}

# Waits until the window is mapped and has held the keyboard focus over three looks a poll
# apart, so that keys typed next reach it. On a loaded machine a new window is found mapped
# well before the program has focused it, and while a window manager settles the focus
# (a menu closing, a dialog mapping) the focus may land on the window for a moment and leave
# again: the program reads the change only after the keys that came with it, and a key it
# takes while none of its windows is active is dropped.
# The focus may also be on a window the target owns (its open menu, a floating panel, a
# menu of that panel): the program passes the keys of an owned window's focus on to where
# they belong.
owner_of() { xprop -id "$1" WM_TRANSIENT_FOR 2> /dev/null | sed -n 's/.*window id # //p'; }
focus_is() {
    local w i
    w=$(xdotool getwindowfocus 2> /dev/null) || return 1
    for ((i = 0; i < 4 && w; i++)); do
        (( w == $1 )) && return 0
        w=$(owner_of "$w")
        w=${w:-0}
    done
    return 1
}
viewable() { xwininfo -id "$1" 2> /dev/null | grep -q "Map State: IsViewable"; }
focus_looks=0
focus_held() {
    if viewable "$1" && focus_is "$1"; then ((++focus_looks >= 3)); else focus_looks=0; return 1; fi
}
wait_focus() {
    [[ -n "$1" ]] || fail "no window to wait for the keyboard focus on"
    focus_looks=0
    wait_for focus_held "$1" || fail "window $1 ($(window_said "$1")) never held the keyboard focus; it is on $(window_said "$(xdotool getwindowfocus 2> /dev/null)")"
}
# A window for a failure report: its id, name and the window it is transient for.
window_said() {
    local owner
    owner=$(owner_of "$1")
    echo "$1 '$(xdotool getwindowname "$1" 2> /dev/null)'${owner:+ over $((owner))}"
}
# Gives a window the focus as a user would (through the window manager where there is one,
# directly otherwise), and waits until it holds it.
focus_window() {
    xdotool windowactivate --sync "$1" 2> /dev/null || xdotool windowfocus --sync "$1" 2> /dev/null || true
    wait_focus "$1"
}
# Keys (the arguments after the first) and text (the second argument; the third, when given,
# is the delay between characters in ms) for a window, sent once it holds the focus.
keys_to() {
    wait_focus "$1"
    xdotool key "${@:2}"
}
type_to() {
    wait_focus "$1"
    xdotool type --delay "${3:-20}" "$2"
}

# Windows of the real program by name: the first visible one whose name matches, whether
# there is one, and a key for it once it has the keyboard focus.
# No match is an empty answer, not a failure: under pipefail a failed search inside $(...)
# would end the script without a word, where the caller can say what is missing.
find_name() { xdotool search --onlyvisible --name "$1" 2> /dev/null | head -n 1 || true; }
window_up() { [[ -n "$(find_name "$1")" ]]; }
# The first visible window whose name matches and which stands over another: a dialog or a
# message box, which may bear the same name as the main window under it.
find_dialog() {
    local w
    for w in $(xdotool search --onlyvisible --name "$1" 2> /dev/null); do
        [[ -n "$(owner_of "$w")" ]] && { echo "$w"; return 0; }
    done
    return 0
}
dialog_up() { [[ -n "$(find_dialog "$1")" ]]; }
press() { keys_to "$(find_name "$1")" "${@:2}"; }

# The client area of a window on the screen, as "x y width height" (a window manager's frame
# may put it anywhere).
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {y = $4}
                             /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'
}
# Moves the pointer to a client point of a window, and clicks there. The point is taken from
# where the window is when it is asked for, so the window must be on the screen by then.
point_at() {
    wait_for viewable "$1" || fail "window $1 is not on the screen to point at"
    xdotool mousemove --sync --window "$1" "$2" "$3"
}
click_at() { point_at "$@"; xdotool click 1; }
# The main window (argument 1) at the scale of 96 dpi: the document origin is in the middle
# of the canvas, which lies 20 pixels in from the sides and below the band and the ruler and
# 20 above the bottom; prints "x y" in the window's client pixels.
canvas_origin() {
    local x y w h
    read -r x y w h < <(geometry "$1")
    echo $((w / 2)) $((20 + h / 2))
}

# Opens a menu of the main window (argument 1) by its button at client (argument 2, 20) and
# clicks its row at client (argument 3, argument 5): the menu is open once the ruler or canvas
# under it at client (argument 3, argument 4) is covered. Argument 6 names the menu for the
# failure. Needs `build` (for e2e_pixel).
menu_row() {
    local root before x y w h px py
    root=$(xwininfo -root | awk '/Window id:/ {print $4}')
    read -r x y w h < <(geometry "$1")
    px=$((x + $3)) py=$((y + $4))
    before=$("$build/e2e_pixel" "$root" "$px" "$py")
    click_at "$1" "$2" 20
    menu_open() { [[ "$("$build/e2e_pixel" "$root" "$px" "$py")" != "$before" ]]; }
    wait_for menu_open || fail "the $6 menu did not open"
    click_at "$1" "$3" "$5"
}

# The File and Edit menus and their row at client height y (argument 2).
file_menu_row() { menu_row "$1" 50 60 75 "$2" File; }
edit_menu_row() { menu_row "$1" 150 150 50 "$2" Edit; }

# The runs go through a window manager, as on a user's desktop: openbox, unless
# QUILLANE_E2E_WM is "none" (the bare runs, as on a display without one) or openbox is not
# installed. It is up once it lists the windows it manages on the root window: it announces
# itself (_NET_SUPPORTING_WM_CHECK) as soon as it holds the screen, before it has read its
# configuration and taken up the windows already there, and a window mapped in between was
# seen never to be managed (openbox, on a loaded machine). openbox, icewm and i3 all publish
# the list, empty at first, once their start-up is done.
with_wm() { [[ "${QUILLANE_E2E_WM:-openbox}" != none ]] && command -v openbox > /dev/null; }
wm_up() {
    local p
    p=$(xprop -root _NET_SUPPORTING_WM_CHECK _NET_CLIENT_LIST 2> /dev/null) || return 1
    [[ "$p" == *"_NET_SUPPORTING_WM_CHECK(WINDOW): window id"* && "$p" == *"_NET_CLIENT_LIST(WINDOW): window id"* ]]
}
# On a loaded machine openbox may spend well over the usual poll reading its theme and fonts, so
# it gets three times as long; a window manager that quit says why in the failure report.
wm_up_or_gone() { wm_up || ! kill -0 "$wm_pid" 2> /dev/null; }
start_wm() {
    with_wm || return 0
    openbox --sm-disable > "$work/wm.log" 2>&1 &
    wm_pid=$!
    logs+=("$work/wm.log")
    wait_for wm_up_or_gone || wait_for wm_up_or_gone || wait_for wm_up_or_gone || true
    kill -0 "$wm_pid" 2> /dev/null || fail "openbox quit at its start"
    wm_up || fail "openbox did not start"
}

# Xvfb picks a free display number and writes it to the pipe when it accepts connections.
# Arguments: the screen geometry, e.g. 800x600x24, and optionally the dpi. Sets xvfb_pid and
# DISPLAY, and starts the window manager (wm_pid). The server never resets: every probe and
# program of a run may be its last client, and a program that connects while the server
# resets after one has left is turned away ("cannot connect to the X display"). Nor does it
# repeat keys: on a loaded machine xdotool may be held up between pressing a key and letting
# it go for longer than the repeat delay, and the key then arrives twice or more (a Space
# that ticks a box and takes the tick back, a Return that also answers the question it opened).
start_xvfb() {
    local fd display dpi=()
    [[ -n "${2:-}" ]] && dpi=(-dpi "$2")
    exec {fd}<> <(:)
    Xvfb -displayfd "$fd" -screen 0 "$1" "${dpi[@]}" -nolisten tcp -noreset -r > "$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    logs+=("$work/xvfb.log")
    read -r -t 30 -u "$fd" display || fail "Xvfb did not start"
    export DISPLAY=":$display"
    # The number may come before the server answers on every way in (seen on a loaded
    # machine): the programs start once it does.
    wait_for server_up || fail "Xvfb on $DISPLAY does not answer"
    start_wm
}
server_up() { ! command -v xprop > /dev/null || xprop -root > /dev/null 2>&1; }

# For scripts that run one program under Xvfb: a temporary folder (`work`), the program's
# output files as `logs`, and a cleanup on exit that ends the program and Xvfb.
begin_run() {
    work=$(mktemp -d)
    xvfb_pid=""
    wm_pid=""
    demo_pid=""
    logs=("$work/out" "$work/err")
    trap end_run EXIT
}

end_run() {
    [[ -n "$demo_pid" ]] && kill "$demo_pid" 2> /dev/null || true
    [[ -n "$wm_pid" ]] && kill "$wm_pid" 2> /dev/null || true
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2> /dev/null || true
    wait 2> /dev/null || true
    rm -rf "$work"
}

# For scripts that run the real program: `program`, `pixel` and `tool` from the build folder
# (argument 1), a temporary folder (`work`) that also holds the program's settings and data,
# the program's output files as `logs`, an Xvfb of the geometry given (argument 2), and a
# cleanup on exit that ends the program (`app_pid`), the window manager and Xvfb. Argument 3,
# when given, is the screen's dpi.
begin_app_run() {
    program="$1/quillane"
    pixel="$1/e2e_pixel"
    tool="$1/e2e_window_tool"
    work=$(mktemp -d)
    xvfb_pid=""
    wm_pid=""
    app_pid=""
    logs=("$work/out" "$work/err")
    trap end_app_run EXIT
    start_xvfb "$2" "${3:-}"
    export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
    unset QUILLANE_SETTINGS_FILE QUILLANE_PROGRAM_DIR
}

end_app_run() {
    [[ -n "$app_pid" ]] && kill "$app_pid" 2> /dev/null || true
    [[ -n "$wm_pid" ]] && kill "$wm_pid" 2> /dev/null || true
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2> /dev/null || true
    wait 2> /dev/null || true
    rm -rf "$work"
}

# Whether the program said this line (exactly) on its standard output (which is not there
# yet in the moment after the program was started).
said() { grep -qx "$1" "$work/out" 2> /dev/null; }

# Starts the program (the arguments) with its output in `logs`, sets demo_pid and waits for
# it to say "ready".
start_demo() {
    "$@" > "$work/out" 2> "$work/err" &
    demo_pid=$!
    wait_for said ready || fail "the program did not come up"
}

# Writes a JSON project (argument: its path) of one square, 200 pixels across, centred on the
# document origin, in a strong red.
write_square_project() {
    cat > "$1" << 'JSON'
{"obj":[{"typ":1,"d":[[0,-100,-100],[1,100,-100],[1,100,100],[1,-100,100]],
 "clr":{"b":220,"c":30,"d":20},"m":{"a":1,"b":0,"c":0,"d":1,"tx":0,"ty":0}}]}
JSON
}

# Whether the process (argument) has ended; `wait_for process_ended PID` waits for it.
process_ended() { ! kill -0 "$1" 2> /dev/null; }

# Keys typed ahead: sent to a window (argument 2) that holds the focus while its program
# (argument 1, a process id) is stopped, so that they all wait for it at once when it goes on,
# as they do when a loaded machine holds the program up.
keys_ahead() {
    wait_focus "$2"
    kill -STOP "$1"
    xdotool key "${@:3}" || { kill -CONT "$1"; fail "xdotool could not send ${*:3}"; }
    kill -CONT "$1"
}
