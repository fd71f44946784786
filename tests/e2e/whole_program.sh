#!/usr/bin/env bash
# A user's whole path through the real program under Xvfb: start → template library → pick a
# template → add a text and type a word → the style dialog, a drop shadow → export PNG and SVG
# → save the project → quit → start again with the project and see the same canvas. Runs
# under the window manager of xvfb.bash (or bare, as it says).
# Argument: the build folder. Exit 77 when Xvfb, xdotool or python3 is missing.
set -euo pipefail
build=$1
source "$(dirname "$0")/xvfb.bash"
require_tools Xvfb xdotool xwininfo python3 rsvg-convert
program="$build/quillane"
pixel="$build/e2e_pixel"
ink="$build/e2e_ink_count"
tool="$build/e2e_window_tool"
work=$(mktemp -d)
xvfb_pid=""
app_pid=""
wm_pid=""
cleanup() {
    [[ -n "$app_pid" ]] && kill "$app_pid" 2> /dev/null || true
    [[ -n "$wm_pid" ]] && kill "$wm_pid" 2> /dev/null || true
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2> /dev/null || true
    wait 2> /dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
logs=("$work/out" "$work/err")

find_named() { found=$(xdotool search --onlyvisible --name "$1" 2> /dev/null | head -n 1); [[ -n "$found" ]]; }
gone() { ! xdotool search --onlyvisible --name "$1" > /dev/null 2>&1; }
rgb() { "$pixel" "$1" "$2" "$3"; }
# Red well above green: the red dot of the template.
red() { local c; c=$(rgb "$1" "$2" "$3"); (( 16#${c:0:2} > 16#${c:2:2} + 100 )); }
not_white() { [[ "$(rgb "$1" "$2" "$3")" != "ffffff" ]]; }
ended() { ! kill -0 "$app_pid" 2> /dev/null; }

# The mean absolute difference per channel of two PNG files of one size (8-bit RGB or RGBA,
# not interlaced), each pixel first laid over white; prints the largest of the three means.
png_diff() {
    python3 - "$1" "$2" << 'PY'
import struct, sys, zlib
def read(path):
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', path
    pos, idat, w = 8, b'', 0
    while pos < len(data):
        n, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b'IHDR':
            w, h, depth, ctype, _, _, lace = struct.unpack('>IIBBBBB', body)
            assert depth == 8 and ctype in (2, 6) and lace == 0, (path, depth, ctype)
        elif kind == b'IDAT':
            idat += body
        pos += 12 + n
    bpp = 4 if ctype == 6 else 3
    raw, stride, rows, prev = zlib.decompress(idat), w * bpp, [], bytearray(w * bpp)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    out = []
    for line in rows:
        for x in range(w):
            px = line[x * bpp:(x + 1) * bpp]
            al = px[3] if bpp == 4 else 255
            out.append(tuple((v * al + 255 * (255 - al)) // 255 for v in px[:3]))
    return w, h, out
w1, h1, a = read(sys.argv[1])
w2, h2, b = read(sys.argv[2])
if (w1, h1) != (w2, h2):
    print('size %dx%d against %dx%d' % (w1, h1, w2, h2)); sys.exit(1)
means = [sum(abs(p[k] - q[k]) for p, q in zip(a, b)) / len(a) for k in range(3)]
print('%.3f' % max(means))
PY
}

run_path() {
    local pass=$1
    local out="$work/$pass"
    mkdir -p "$out"
    export XDG_CONFIG_HOME="$out/config" XDG_DATA_HOME="$out/data"
    unset QUILLANE_SETTINGS_FILE QUILLANE_PROGRAM_DIR

    # 1. Start: the template library comes first.
    "$program" > "$work/out" 2> "$work/err" &
    app_pid=$!
    find_named "^Quillane: Logo Templates$" || wait_for find_named "^Quillane: Logo Templates$" ||
        fail "$pass: the program did not start with the template library"
    local lib=$found
    # 2. The Minimalist category, then its first template ("studio" with a red dot). A window
    # manager's frame may put the library anywhere: the points are its client's.
    painted() { [[ "$(rgb "$lib" 215 40)" != "$(rgb "$lib" 205 40)" ]]; }
    wait_for painted || fail "$pass: the wall was not painted"
    click_at "$lib" 100 $((60 + 7 * 25 + 12))
    chose() { grep -qx "cat=7" "$XDG_CONFIG_HOME/quillane/settings.ini" 2> /dev/null; }
    wait_for chose || fail "$pass: the Minimalist tab was not chosen"
    click_at "$lib" 250 50
    wait_for gone "^Quillane: Logo Templates$" || fail "$pass: a click on a template did not close the library"
    wait_for find_named "^Quillane: New Project$" || fail "$pass: no main window with a new project"
    local win=$found
    # Points on the canvas are given from the document origin in its middle (ox, oy).
    local ox oy
    read -r ox oy < <(canvas_origin "$win")
    wait_for red "$win" $((ox + 129)) $((oy - 11)) || fail "$pass: the template's red dot is not on the canvas"
    "$tool" shot "$win" "$build/e2e-whole-$pass-template.png" || true
    local x row0=()
    for ((x = ox - 66; x <= ox + 66; x += 6)); do row0+=("$(rgb "$win" "$x" $((oy - 6)))"); done

    # 3. Edit > New Text...: a text in the middle of the canvas, selected, and the style
    # dialog on its text page.
    local root wx wy ww wh
    root=$(xwininfo -root | awk '/Window id:/ {print $4}')
    read -r wx wy ww wh < <(geometry "$win")
    local before
    before=$(rgb "$root" $((wx + 150)) $((wy + 48)))
    click_at "$win" 155 20
    menu_open() { [[ "$(rgb "$root" $((wx + 150)) $((wy + 48)))" != "$before" ]]; }
    wait_for menu_open || fail "$pass: the Edit menu did not open"
    click_at "$win" 150 48
    # The new text line lands on the document origin, over the template, in a font chosen
    # at random: some point of a row through it changes.
    text_shown() {
        local x i=0
        for ((x = ox - 66; x <= ox + 66; x += 6)); do
            [[ "$(rgb "$win" "$x" $((oy - 6)))" != "${row0[i]}" ]] && return 0
            i=$((i + 1))
        done
        return 1
    }
    wait_for text_shown || fail "$pass: New Text put no text on the canvas"
    # New Text opens the style dialog on the text's page, with the focus in the page list:
    # two pages down is Drop Shadow, three Tabs reach its "Enable Shadow" box, Space ticks it
    # and Return presses Close. The shadow adds ink round the letters.
    wait_for find_named "^Shape & Text Styles$" || fail "$pass: New Text did not open the style dialog"
    local dlg=$found
    local ink0
    ink0=$("$ink" "$win" $((ox - 222)) $((oy - 154)) $((ox + 88)) $((oy + 156)))
    keys_to "$dlg" Down Down Tab Tab Tab space
    shadowed() { (( $("$ink" "$win" $((ox - 222)) $((oy - 154)) $((ox + 88)) $((oy + 156))) > ink0 + 300 )); }
    wait_for shadowed || fail "$pass: the drop shadow did not show on the canvas"
    keys_to "$dlg" Return
    wait_for gone "^Shape & Text Styles$" || fail "$pass: Close did not close the style dialog"
    # A click on the selected text gives the canvas the keyboard and puts the caret in the
    # text: a typed word goes into it and widens it.
    wait_focus "$win"
    click_at "$win" "$ox" "$oy"
    local ink1
    ink1=$("$ink" "$win" $((ox - 312)) $((oy - 154)) $((ox + 318)) $((oy + 156)))
    type_to "$win" "Logo" 30
    typed() { (( $("$ink" "$win" $((ox - 312)) $((oy - 154)) $((ox + 318)) $((oy + 156))) > ink1 + 300 )); }
    wait_for typed || fail "$pass: the typed word did not reach the text"
    "$tool" shot "$win" "$build/e2e-whole-$pass-text.png" || true

    # 4. Export PNG and SVG through File > Save As..., the first row of the File menu.
    local png="$out/logo.png" svg="$out/logo.svg"
    for file in "$png" "$svg"; do
        focus_window "$win"
        before=$(rgb "$root" $((wx + 50)) $((wy + 48)))
        click_at "$win" 50 20
        file_menu() { [[ "$(rgb "$root" $((wx + 50)) $((wy + 48)))" != "$before" ]]; }
        wait_for file_menu || fail "$pass: the File menu did not open"
        click_at "$win" 50 48
        wait_for find_named "^Save Image As...$" || fail "$pass: Save As showed no save dialog"
        type_to "$found" "$file" 5
        xdotool key Return
        wait_for test -s "$file" || fail "$pass: $file was not written"
        wait_for gone "^Save Image As...$" || fail "$pass: the save dialog stayed"
    done
    head -c 8 "$png" | od -An -tx1 | grep -q "89 50 4e 47 0d 0a 1a 0a" || fail "$pass: the PNG export is no PNG"
    grep -q "<svg" "$svg" || fail "$pass: the SVG export has no svg element"
    # The SVG drawn by another renderer matches the PNG export. Measured: 0.05 per channel
    # for this logo (the two rasterisers differ only in the coverage of edge pixels); the
    # bound of 1.0 leaves room for other fonts of the new text, while a lost object, a wrong
    # colour or a shifted layer costs several units over a logo of this size.
    rsvg-convert -b white -o "$out/svg.png" "$svg" || fail "$pass: rsvg-convert could not read the SVG"
    local diff
    diff=$(png_diff "$png" "$out/svg.png") || fail "$pass: the exports differ: $diff"
    awk -v d="$diff" 'BEGIN { exit !(d < 1.0) }' || fail "$pass: the SVG differs from the PNG by $diff per channel"
    echo "$pass: SVG against PNG, mean absolute difference per channel $diff"

    # 5. Save the project (Ctrl+Alt+P), 6. quit: nothing is left unsaved, so it ends at once.
    local project="$out/logo.ql4"
    focus_window "$win"
    xdotool key ctrl+alt+p
    wait_for find_named "^Save Project As$" || fail "$pass: Ctrl+Alt+P showed no save dialog"
    type_to "$found" "$project" 5
    xdotool key Return
    wait_for test -s "$project" || fail "$pass: the project was not saved"
    "$tool" shot "$win" "$out/first.png" || true
    local probe1 probe2
    probe1=$(rgb "$win" $((ox + 129)) $((oy - 11)))
    probe2=$(rgb "$win" "$ox" "$oy")
    "$tool" close "$win"
    wait_for ended || fail "$pass: the program did not end after the project was saved"
    wait "$app_pid" || fail "$pass: the program ended with status $?"
    app_pid=""

    # 7. Start again with the project: the same canvas at the points that matter.
    "$program" "$project" > "$work/out" 2> "$work/err" &
    app_pid=$!
    wait_for find_named "^Quillane: $project$" || fail "$pass: the project did not open by its name"
    win=$found
    same() { [[ "$(rgb "$win" $((ox + 129)) $((oy - 11)))" == "$probe1" && "$(rgb "$win" "$ox" "$oy")" == "$probe2" ]]; }
    wait_for same || fail "$pass: the reopened canvas differs: $(rgb "$win" $((ox + 129)) $((oy - 11))) $(rgb "$win" "$ox" "$oy")"
    "$tool" close "$win"
    wait_for ended || fail "$pass: the program did not end"
    wait "$app_pid" || true
    app_pid=""
    grep -q . "$work/err" && fail "$pass: the program wrote errors"
    return 0
}


start_xvfb 1024x768x24
if with_wm; then run_path openbox; else run_path bare; fi
echo "whole program end-to-end: passed"
