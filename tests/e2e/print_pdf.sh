#!/usr/bin/env bash
# Printing to the PDF file on a real X server: File > Print... chooses the printer, the print
# dialog prints at one printer pixel per document pixel, and the file named in the PDF file's
# dialog is rendered back with pdftoppm at the printer's resolution. Its pixels must be those
# of a PNG export of the same logo at the same size (made with Save for Web at 1x), in the
# same place relative to each other and in the same colours.
# Argument: the build folder. Exit 77 when Xvfb, xdotool or poppler's tools are missing.
set -euo pipefail
build=$1
source "$(dirname "$0")/xvfb.bash"
source "$(dirname "$0")/ink_box.bash"
require_tools Xvfb xdotool xwininfo pdftoppm pdfinfo
program="$build/quillane"
demo="$build/e2e_clipboard_demo"
tool="$build/e2e_window_tool"
begin_run
start_xvfb 1024x768x24
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
unset QUILLANE_SETTINGS_FILE QUILLANE_PROGRAM_DIR
# No scheduler is asked: the PDF file is the only printer. Save for Web writes PNG at 1x.
export CUPS_SERVER="$work/no-cups.sock"
mkdir -p "$XDG_CONFIG_HOME/quillane"
printf '[Printer]\nname=Print to PDF file\n[saveweb]\next=1\ndpi=1\n' > "$XDG_CONFIG_HOME/quillane/settings.ini"

# A red square with a smaller square of another colour over its lower right corner, so that
# a mirrored or shifted print cannot match.
project="$work/logo.json"
cat > "$project" << 'JSON'
{"obj":[{"typ":1,"d":[[0,-100,-100],[1,100,-100],[1,100,100],[1,-100,100]],
 "clr":{"b":220,"c":30,"d":20},"m":{"a":1,"b":0,"c":0,"d":1,"tx":0,"ty":0}},
 {"typ":1,"d":[[0,-30,-30],[1,30,-30],[1,30,30],[1,-30,30]],
 "clr":{"b":200,"c":150,"d":120},"m":{"a":1,"b":0,"c":0,"d":1,"tx":90,"ty":80}}]}
JSON

"$program" "$project" > "$work/out" 2> "$work/err" &
demo_pid=$!
wait_for window_up "^Quillane: " || fail "no main window"
main=$(find_name "^Quillane: ")

# The PNG export to compare with.
file_menu_row "$main" 70
wait_for window_up "^Save Image for Web" || fail "File > Save for Web did not open its dialog"
press "^Save Image for Web" Return
wait_for window_up "^Save Image As" || fail "Save... did not ask for a file"
type_to "$(find_name "^Save Image As")" "$work/export.png"
xdotool key Return
wait_for window_up "^HTML Code" || fail "no snippet after the PNG export"
press "^HTML Code" Escape
[[ -s "$work/export.png" ]] || fail "the PNG export was not written"

# Print: the printer first (the first print of a session asks), then the dialog, then the file.
file_menu_row "$main" 270
wait_for window_up "^Print Setup" || fail "File > Print... did not ask for a printer"
press "^Print Setup" Return
wait_for window_up "^Print Image" || fail "no print dialog"
"$tool" shot "$(find_name "^Print Image")" "$build/e2e-print-dialog.png" || true
press "^Print Image" Return
wait_for window_up "^Print to File" || fail "printing to the PDF file did not ask for the file"
type_to "$(find_name "^Print to File")" "$work/logo.pdf"
xdotool key Return
pdf_done() { [[ -s "$work/logo.pdf" ]] && ! window_up "^Print Image"; }
wait_for pdf_done || fail "no PDF was written"

# The page at the printer's resolution, around its middle where the logo is centred.
read -r wpt hpt < <(pdfinfo "$work/logo.pdf" | awk '/^Page size:/ {print $3, $5}')
pw=$(awk -v v="$wpt" 'BEGIN {printf "%d", v * 300 / 72 + 0.5}')
ph=$(awk -v v="$hpt" 'BEGIN {printf "%d", v * 300 / 72 + 0.5}')
(( pw > 1000 && ph > 1000 )) || fail "the page is $wpt x $hpt points"
"$demo" decode "$work/export.png" > "$work/export.txt" || fail "the PNG export does not decode"
read -r ew eh < <(head -n 1 "$work/export.txt" | tr 'x' ' ')
cw=$((ew + 300)); ch=$((eh + 300))
pdftoppm -r 300 -x $(((pw - cw) / 2)) -y $(((ph - ch) / 2)) -W "$cw" -H "$ch" -png -singlefile \
    "$work/logo.pdf" "$work/page" || fail "pdftoppm could not render the PDF"
cp "$work/page.png" "$build/e2e-print-page.png"
"$demo" decode "$work/page.png" > "$work/page.txt" || fail "the rendered page does not decode"

# Both pictures over white, each reduced to the box of what is not white (box, from
# ink_box.bash); then the two boxes pixel by pixel, within a small rounding.
region() {
    awk -v x0="$2" -v y0="$3" -v x1="$4" -v y1="$5" "$flatten"'
    NR - 2 >= y0 && NR - 2 <= y1 { line = ""; for (x = x0; x <= x1; x++) line = line flat($x, 0) " " flat($x, 1) " " flat($x, 2) " "; print line }' "$1"
}
# The renderer may place the image a fraction of a pixel off and blend the pixels along every
# edge (the print's box may be a pixel larger), so the pixels that matter are those inside
# flat areas of the export, away from any edge: each must be in the print, at one place.
compare() {
    local a b dx dy best=""
    a=$(box "$work/export.txt"); b=$(box "$work/page.txt")
    [[ $a != none && $b != none ]] || { echo "all white: export $a, print $b"; return 1; }
    read -r ax0 ay0 ax1 ay1 <<< "$a"
    read -r bx0 by0 bx1 by1 <<< "$b"
    local w=$((ax1 - ax0)) h=$((ay1 - ay0))
    local gw=$(((bx1 - bx0) - w)) gh=$(((by1 - by0) - h))
    if (( gw < 0 || gw > 1 || gh < 0 || gh > 1 )); then
        echo "the export covers $((w + 1))x$((h + 1)), the print $((bx1 - bx0 + 1))x$((by1 - by0 + 1))"
        return 1
    fi
    region "$work/export.txt" "$ax0" "$ay0" "$ax1" "$ay1" > "$work/a.txt"
    for ((dy = 0; dy <= gh; dy++)); do
        for ((dx = 0; dx <= gw; dx++)); do
            region "$work/page.txt" $((bx0 + dx)) $((by0 + dy)) $((bx0 + dx + w)) $((by0 + dy + h)) > "$work/b.txt"
            if best=$(awk '
                FNR == 1 { f++ }
                { for (i = 1; i <= NF; i++) v[f, FNR - 1, i] = $i; if (f == 1) { rows = FNR; cols = NF } }
                function same(y1, x1, y2, x2,   c, d) {
                    for (c = 0; c < 3; c++) { d = v[1, y1, 3 * x1 + c + 1] - v[1, y2, 3 * x2 + c + 1]; if (d > 3 || d < -3) return 0 }
                    return 1
                }
                END {
                    w = cols / 3
                    for (y = 1; y < rows - 1; y++) for (x = 1; x < w - 1; x++) {
                        if (!same(y, x, y - 1, x) || !same(y, x, y + 1, x) || !same(y, x, y, x - 1) || !same(y, x, y, x + 1)) continue
                        n++
                        for (c = 1; c <= 3; c++) { d = v[1, y, 3 * x + c] - v[2, y, 3 * x + c]; if (d > 3 || d < -3) { bad++; break } }
                    }
                    if (bad || n < rows * w / 2) { printf "%d of %d flat pixels differ\n", bad, n; exit 1 }
                    printf "%d flat pixels alike\n", n
                }' "$work/a.txt" "$work/b.txt"); then
                echo "$best"
                return 0
            fi
        done
    done
    echo "$best"
    return 1
}
result=$(compare) || fail "the print differs from the export: $result"
echo "$result"

"$tool" close "$main"
ended() { ! kill -0 "$demo_pid" 2> /dev/null; }
wait_for ended || fail "the program did not end"
wait "$demo_pid" || fail "the program ended with status $?"
demo_pid=""
grep -q . "$work/err" && fail "the program wrote errors"
echo "print to PDF end-to-end: passed"
