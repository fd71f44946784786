#!/usr/bin/env bash
# The print service and its jobs against a real scheduler: a cupsd of this run's own with a
# cups-pdf queue "PDF", one with margins, one whose backend fails and a stopped one; at the
# end the scheduler is held, as one that stops answering. The platform suite's CupsQueue tests print
# through them and read back the PDFs cups-pdf writes (see tests/platform/print/CupsQueueTest.cpp).
# Argument: the build folder. Exit 77 when cupsd, cups-pdf or poppler's tools are missing.
set -euo pipefail
build=$1
source "$(dirname "$0")/xvfb.bash"
source "$(dirname "$0")/cupsd.bash"
require_cups
begin_run
start_cupsd
add_pdf_queue PDF
add_pdf_queue Stopped
# A driver whose sheets have margins: A4 with a quarter, half, three quarters and one inch
# (left, bottom, right, top: each side its own, so that a margin turned the wrong way shows),
# offered borderless too, and Letter with a quarter inch all round.
sed -e 's|^\*ImageableArea A4/A4: .*|*ImageableArea A4/A4: "18 36 541 770"|' \
    -e 's|^\*ImageableArea Letter/US Letter: .*|*ImageableArea Letter/US Letter: "18 18 594 774"|' \
    -e 's|^\*\(PageSize\|PageRegion\) A4/A4: \(.*\)|&\n*\1 A4.Borderless/A4 (Borderless): \2|' \
    -e 's|^\*PaperDimension A4/A4: \(.*\)|&\n*PaperDimension A4.Borderless/A4 (Borderless): \1|' \
    -e 's|^\*ImageableArea A4/A4: .*|&\n*ImageableArea A4.Borderless/A4 (Borderless): "0 0 595 842"|' \
    "$cups_pdf_ppd" > "$cups/margins.ppd"
add_pdf_queue Margins "$cups/margins.ppd"
# A queue whose backend fails on every job: cups-pdf cannot make its folder inside a file.
add_pdf_queue Broken "$cups_pdf_ppd" "$cups/etc/cupsd.conf/out"
cupsdisable -r "paused for the test" Stopped
export QUILLANE_TEST_CUPS_OUT="$cups/out" QUILLANE_TEST_CUPSD_PID=$cupsd_pid
"$build/test_platform" --gtest_filter='CupsQueueTest.*' 2>&1 | tee "$work/out" ||
    fail "the print service's tests against the print server failed"
grep -q "SKIPPED \]" "$work/out" && fail "the tests against the print server were skipped"
grep -q "PASSED  \] 4 tests" "$work/out" || fail "not every test against the print server ran"
echo "printing through cupsd to cups-pdf: passed"
