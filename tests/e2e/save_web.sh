#!/usr/bin/env bash
# Save for Web on a real X server: File > Save for Web... as WebP at 2x, the file named in the
# save dialog, the WebP and its PNG fallback decoded at twice the logo's size, and Copy Code's
# snippet read back from the desktop clipboard with xclip, with the size in CSS pixels.
# Argument: the build folder. Exit 77 when Xvfb, xdotool, xclip or dwebp is missing.
set -euo pipefail
build=$1
source "$(dirname "$0")/xvfb.bash"
require_tools Xvfb xdotool xwininfo xclip dwebp
program="$build/quillane"
demo="$build/e2e_clipboard_demo"
tool="$build/e2e_window_tool"
begin_run
start_xvfb 1024x768x24
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
unset QUILLANE_SETTINGS_FILE QUILLANE_PROGRAM_DIR
mkdir -p "$XDG_CONFIG_HOME/quillane" "$work/site"
printf '[saveweb]\next=0\ndpi=2\n' > "$XDG_CONFIG_HOME/quillane/settings.ini"

project="$work/logo.json"
cat > "$project" << 'JSON'
{"obj":[{"typ":1,"d":[[0,-100,-50],[1,100,-50],[1,100,50],[1,-100,50]],
 "clr":{"b":220,"c":30,"d":20},"m":{"a":1,"b":0,"c":0,"d":1,"tx":0,"ty":0}}]}
JSON

"$program" "$project" > "$work/out" 2> "$work/err" &
demo_pid=$!
wait_for window_up "^Quillane: " || fail "no main window"
main=$(find_name "^Quillane: ")

file_menu_row "$main" 70
wait_for window_up "^Save Image for Web" || fail "File > Save for Web did not open its dialog"
dlg=$(find_name "^Save Image for Web")
"$tool" shot "$dlg" "$build/e2e-save-web.png" || true
keys_to "$dlg" Return
wait_for window_up "^Save Image As" || fail "Save... did not ask for a file"
type_to "$(find_name "^Save Image As")" "$work/site/logo.webp"
xdotool key Return
wait_for window_up "^HTML Code" || fail "no snippet dialog after the export"
htm=$(find_name "^HTML Code")
"$tool" shot "$htm" "$build/e2e-save-web-snippet.png" || true

# Both files, at twice the logo's size.
dwebp "$work/site/logo.webp" -pam -o "$work/logo.pam" > /dev/null 2>&1 || fail "the WebP file does not decode"
read -r ww wh < <(awk '/^WIDTH/ {w = $2} /^HEIGHT/ {h = $2} /^ENDHDR/ {print w, h; exit}' "$work/logo.pam")
"$demo" decode "$work/site/logo_fb.png" > "$work/fb.txt" || fail "the fallback PNG does not decode"
read -r fw fh < <(head -n 1 "$work/fb.txt" | tr 'x' ' ')
[[ "$fw x $fh" == "$ww x $wh" ]] || fail "the WebP is ${ww}x$wh, its fallback ${fw}x$fh"
(( ww >= 400 && wh >= 200 )) || fail "the WebP is only ${ww}x$wh at 2x"

# Copy Code (the default button) puts the snippet on the desktop's clipboard.
keys_to "$htm" Return
want="<picture><source srcset=\"logo.webp\" type=\"image/webp\"><img src=\"logo_fb.png\" alt=\"Website Logo\" width=\"$((ww / 2))\" height=\"$((wh / 2))\"></picture>"
clip_is() { [[ "$(timeout 10 xclip -selection clipboard -o 2> /dev/null)" == "$want" ]]; }
wait_for clip_is || fail "the clipboard holds '$(timeout 10 xclip -selection clipboard -o 2> /dev/null)'"
keys_to "$htm" Escape
closed() { ! window_up "^HTML Code" && ! window_up "^Save Image for Web"; }
wait_for closed || fail "the dialogs did not close"
# The snippet stays on the clipboard while the program runs.
clip_is || fail "the snippet left the clipboard when the dialog closed"

"$tool" close "$main"
ended() { ! kill -0 "$demo_pid" 2> /dev/null; }
wait_for ended || fail "the program did not end"
wait "$demo_pid" || fail "the program ended with status $?"
demo_pid=""
grep -q . "$work/err" && fail "the program wrote errors"
echo "save for web end-to-end: passed"
