#!/usr/bin/env bash
# Printing from the Print dialog to a real print server: a cupsd of this run's own with a
# cups-pdf queue "PDF". File > Print... asks for the printer (A4 stored, Landscape chosen in
# Print Setup), the Print dialog prints a square logo 3 inches wide, 1 inch from the left and 2
# from the top of the page; then once more with Fit to Page. Each PDF cups-pdf writes must be
# the A4 sheet with the logo where the dialog's numbers put it, within a millimetre.
# Argument: the build folder. Exit 77 when Xvfb, xdotool, cupsd, cups-pdf or poppler's tools
# are missing.
set -euo pipefail
build=$1
source "$(dirname "$0")/xvfb.bash"
source "$(dirname "$0")/cupsd.bash"
source "$(dirname "$0")/ink_box.bash"
require_tools Xvfb xdotool xwininfo
require_cups
program="$build/quillane"
decode="$build/e2e_clipboard_demo"
tool="$build/e2e_window_tool"
begin_run
start_xvfb 1024x768x24
start_cupsd
add_pdf_queue PDF
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" LANG=C.UTF-8
unset QUILLANE_SETTINGS_FILE QUILLANE_PROGRAM_DIR LC_ALL
mkdir -p "$XDG_CONFIG_HOME/quillane"
printf '[Printer]\nname=PDF\nmedia=iso_a4_210x297mm\norientation=0\n' > "$XDG_CONFIG_HOME/quillane/settings.ini"

# One square, large enough that the pixel or two of edge the image has around it is well
# under a millimetre on paper: its ink is the printed image's box.
project="$work/logo.json"
cat > "$project" << 'JSON'
{"obj":[{"typ":1,"d":[[0,-400,-400],[1,400,-400],[1,400,400],[1,-400,400]],
 "clr":{"b":40,"c":40,"d":160},"m":{"a":1,"b":0,"c":0,"d":1,"tx":0,"ty":0}}]}
JSON
"$program" "$project" > "$work/out" 2> "$work/err" &
demo_pid=$!
wait_for window_up "^Quillane: " || fail "no main window"
main=$(find_name "^Quillane: ")

# The PDF of the queue's next job, once the job is done.
printed=0
next_pdf() {
    local pdf
    pdf=$(ls "$cups"/out/PDF/*.pdf 2> /dev/null | sed -n "$((printed + 1))p")
    [[ -n $pdf ]] && [[ -z "$(lpstat -o PDF 2> /dev/null)" ]] && echo "$pdf"
}
pdf_written() { [[ -n "$(next_pdf)" ]] && ! window_up "^Print Image"; }

# The sheet must be A4 as the queue feeds it (portrait: a landscape page lies on it turned a
# quarter counter-clockwise, its top along the sheet's left edge), and the ink must cover the
# image's box (x y w h, in printer pixels at 300 dpi on the landscape page, 3508 pixels
# across), within a millimetre.
check_print() {
    local what=$1 pdf size box
    wait_for pdf_written || fail "$what: cups-pdf wrote no PDF"
    pdf=$(next_pdf)
    printed=$((printed + 1))
    size=$(pdfinfo "$pdf" | awk '/^Page size:/ {print $3, $5}')
    awk -v s="$size" 'BEGIN { split(s, p, " "); exit !(p[1] > 593 && p[1] < 597 && p[2] > 840 && p[2] < 844) }' ||
        fail "$what: the sheet is $size points, not A4"
    pdftoppm -r 72 -png -singlefile "$pdf" "$work/page$printed" || fail "$what: pdftoppm could not render the PDF"
    cp "$work/page$printed.png" "$build/e2e-print-cups-page$printed.png"
    "$decode" decode "$work/page$printed.png" > "$work/page$printed.txt" || fail "$what: the page does not decode"
    box=$(box "$work/page$printed.txt")
    [[ $box != none ]] || fail "$what: nothing was printed"
    awk -v b="$box" -v image="$2 $3 $4 $5" 'BEGIN {
        split(b, p, " "); split(image, r, " ")
        mm = 25.4 / 72; px = 25.4 / 300
        want[1] = r[2] * px; want[2] = (3508 - r[1] - r[3]) * px; want[3] = r[4] * px; want[4] = r[3] * px
        got[1] = (p[1] - 1) * mm; got[2] = p[2] * mm; got[3] = (p[3] - p[1] + 1) * mm; got[4] = (p[4] - p[2] + 1) * mm
        for (i = 1; i <= 4; i++) if (got[i] - want[i] > 1 || want[i] - got[i] > 1) bad = 1
        printf "ink at %.1f %.1f, %.1f x %.1f mm; wanted %.1f %.1f, %.1f x %.1f mm\n", got[1], got[2], got[3], got[4], want[1], want[2], want[3], want[4]
        exit bad }' > "$work/check" || fail "$what: $(cat "$work/check")"
    echo "$what: $(cat "$work/check")"
}

# The first print of the session asks for the printer: the stored A4, turned to Landscape.
file_menu_row "$main" 270
wait_for window_up "^Print Setup" || fail "File > Print... did not ask for a printer"
setup=$(find_name "^Print Setup")
keys_to "$setup" Tab Tab Down
"$tool" shot "$setup" "$build/e2e-print-setup-cups.png" || true
keys_to "$setup" Return
wait_for window_up "^Print Image" || fail "no print dialog"
dialog=$(find_name "^Print Image")

# Width 3 in (the height follows the square), Top 2 in, Left 1 in; Return prints.
keys_to "$dialog" ctrl+a
type_to "$dialog" 3
keys_to "$dialog" Tab Tab Tab ctrl+a
type_to "$dialog" 2
keys_to "$dialog" Tab ctrl+a
type_to "$dialog" 1
"$tool" shot "$dialog" "$build/e2e-print-dialog-cups.png" || true
keys_to "$dialog" Return

# The image is laid one printer pixel right and down of the typed place.
check_print "3 x 3 in at 1, 2 in" 301 601 900 900

# Fit to Page: as high as the page (2479 pixels), across its middle: left 514.5, top 0.
file_menu_row "$main" 270
wait_for window_up "^Print Image" || fail "the second print asked for no print dialog"
dialog=$(find_name "^Print Image")
keys_to "$dialog" Tab Tab space shift+Tab shift+Tab
keys_to "$dialog" Return
# Its last row falls below the page.
check_print "Fit to Page" 515 1 2479 2478

"$tool" close "$main"
wait_for process_ended "$demo_pid" || fail "the program did not end"
wait "$demo_pid" || fail "the program ended with status $?"
demo_pid=""
grep -q . "$work/err" && fail "the program wrote errors"
echo "printing from the Print dialog through cupsd: passed"
