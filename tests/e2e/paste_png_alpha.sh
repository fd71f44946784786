#!/usr/bin/env bash
# A PNG with transparency copied by another program (xclip) and pasted on the canvas keeps
# its alpha: of its three red bands, alpha 0 shows the white page through, alpha 128 a half
# red over it and alpha 255 full red; nothing turns black or opaque (Edit > Paste).
# Argument: the build folder. Exit 77 when Xvfb, xdotool, xclip or python3 is missing.
set -euo pipefail
build=$1
source "$(dirname "$0")/xvfb.bash"
require_tools Xvfb xdotool xclip python3
begin_app_run "$build" 1024x768x24
owner_pid=""
trap '[[ -n "$owner_pid" ]] && kill "$owner_pid" 2> /dev/null; end_app_run' EXIT
# Three bands of red, 30 by 30 pixels each, at alpha 0, 128 and 255, the transparent one with
# zero colour as most programs write it.
python3 - "$work/bands.png" << 'PY'
import struct, sys, zlib
w, h = 90, 30
def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
row = b'\0' + bytes((0, 0, 0, 0)) * 30 + bytes((255, 0, 0, 128)) * 30 + bytes((255, 0, 0, 255)) * 30
png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
png += chunk(b'IDAT', zlib.compress(row * h)) + chunk(b'IEND', b'')
open(sys.argv[1], 'wb').write(png)
PY
xclip -selection clipboard -quiet -t image/png -i "$work/bands.png" > "$work/owner.log" 2>&1 &
owner_pid=$!

echo '{"obj":[]}' > "$work/empty.json"
"$program" "$work/empty.json" > "$work/out" 2> "$work/err" &
app_pid=$!
find_main() { win=$(find_name "^Quillane: "); [[ -n "$win" ]]; }
wait_for find_main || fail "the main window did not come up"
read -r cx cy < <(canvas_origin "$win")
rgb() { "$pixel" "$win" "$1" "$2"; }
white() { [[ "$(rgb "$1" "$2")" == ffffff ]]; }
wait_for white $((cx + 5)) $((cy + 5)) || fail "the canvas page is $(rgb $((cx + 5)) $((cy + 5)))"
# Points inside each band, clear of the page's grid lines: the picture is centred on the origin.
ch() { local c; c=$(rgb "$1" "$2"); echo $((16#${c:$3:2})); }
# Edit > Paste: the Edit menu's button at 150, 20; its Paste row below New Text, New Shape,
# Import Image, Undo, Redo and Copy. The menu is open once the ruler under it is covered.
edit_menu_row "$win" 194
pasted() { [[ "$(rgb $((cx + 33)) $((cy + 3)))" != ffffff ]]; }
wait_for pasted || fail "nothing was pasted"
"$tool" shot "$win" "$build/e2e-paste-png-alpha.png" || true
# Alpha 0: the page shows through.
white $((cx - 27)) $((cy + 3)) || fail "the transparent band shows $(rgb $((cx - 27)) $((cy + 3))), not the page"
# Alpha 128: half red over white.
g=$(ch $((cx + 3)) $((cy + 3)) 2)
(( $(ch $((cx + 3)) $((cy + 3)) 0) > 240 && g > 100 && g < 160 )) || fail "the half band is $(rgb $((cx + 3)) $((cy + 3)))"
# Alpha 255: red.
(( $(ch $((cx + 33)) $((cy + 3)) 0) > 240 && $(ch $((cx + 33)) $((cy + 3)) 2) < 20 )) || fail "the opaque band is $(rgb $((cx + 33)) $((cy + 3)))"
kill "$app_pid"
wait "$app_pid" 2> /dev/null || true
app_pid=""
echo "paste PNG alpha end-to-end: passed"
