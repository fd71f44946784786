#!/usr/bin/env bash
# The desktop clipboard on a real X server: what our clipboard offers is read with xclip, what
# xclip offers is read by ours, and a second running copy of ours reads the first one's
# private format. Text in UTF-8 and Latin-1, the picture as PNG, raw private bytes, and blocks
# large enough to travel in pieces, both ways.
# Argument: the build folder. Exit 77 when Xvfb or xclip is missing.
set -euo pipefail
build=$1
source "$(dirname "$0")/xvfb.bash"
require_tools Xvfb xclip
demo="$build/e2e_clipboard_demo"
probe="$build/e2e_selection_probe"
work=$(mktemp -d)
xvfb_pid=""
copy_pid=""
owner_pid=""
cleanup() {
    for pid in "$copy_pid" "$owner_pid" "$xvfb_pid"; do
        [[ -n "$pid" ]] && kill "$pid" 2> /dev/null || true
    done
    wait 2> /dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

logs=("$work/copy.out" "$work/copy.err" "$work/owner.log")
start_xvfb 640x480x24

# Every read is bounded: a hung transfer fails the test instead of stalling it.
xget() { timeout 20 xclip -selection clipboard -o -t "$1"; }
paste() { timeout 20 "$demo" paste "$@"; }
# Whether a paste gives exactly the bytes of a file.
paste_gives() {
    local file=$1
    shift
    paste "$@" > "$work/pasted" 2> /dev/null && cmp -s "$work/pasted" "$file"
}
# Puts a file on the clipboard with xclip, which serves it until another program takes over.
xclip_owns() {
    [[ -n "$owner_pid" ]] && kill "$owner_pid" 2> /dev/null && wait "$owner_pid" 2> /dev/null || true
    xclip -selection clipboard -quiet -t "$1" -i "$2" > "$work/owner.log" 2>&1 &
    owner_pid=$!
}

big=1500000  # well above one X request, so it goes in pieces
"$demo" pattern "$big" > "$work/pattern"
printf 'Quillane clipboard: caf\xc3\xa9 \xe2\x9c\x93' > "$work/text.utf8"
printf 'Quillane clipboard: caf\xe9 ?' > "$work/text.latin1"
printf '3x2\nffff0000 8000ff00 00000000\nff0000ff 40102030 ffffffff\n' > "$work/picture"

"$demo" copy "$big" > "$work/copy.out" 2> "$work/copy.err" &
copy_pid=$!
said() { grep -qx "$1" "$work/copy.out"; }
wait_for said ready || fail "the copying program did not take the clipboard"

# Other programs see every target and read each one.
xget TARGETS > "$work/targets" || fail "no answer to TARGETS"
for t in TARGETS TIMESTAMP MULTIPLE QRX-TZV image/png UTF8_STRING 'text/plain;charset=utf-8' STRING TEXT; do
    grep -qxF "$t" "$work/targets" || fail "TARGETS lacks $t: $(tr '\n' ' ' < "$work/targets")"
done
for t in UTF8_STRING TEXT 'text/plain;charset=utf-8'; do
    xget "$t" | cmp -s - "$work/text.utf8" || fail "$t is not the UTF-8 text"
done
xget STRING | cmp -s - "$work/text.latin1" || fail "STRING is not the Latin-1 text"
xget QRX-TZV > "$work/got" || fail "no answer for the private format"
cmp -s "$work/got" "$work/pattern" || fail "the private block came out as $(wc -c < "$work/got") other bytes"
xget image/png > "$work/got.png" || fail "no answer for image/png"
"$demo" decode "$work/got.png" | cmp -s - "$work/picture" || fail "the PNG does not hold the picture"
if xget application/x-unknown > /dev/null 2>&1; then fail "a target nobody offers was answered"; fi

# Several targets at once: each answered or refused on its own.
timeout 20 "$probe" multiple UTF8_STRING application/x-unknown STRING > "$work/multiple" || fail "no answer to MULTIPLE"
{
    echo "UTF8_STRING $(od -An -v -tx1 "$work/text.utf8" | tr -d ' \n')"
    echo "application/x-unknown refused"
    echo "STRING $(od -An -v -tx1 "$work/text.latin1" | tr -d ' \n')"
} > "$work/multiple.want"
cmp -s "$work/multiple" "$work/multiple.want" || fail "MULTIPLE answered: $(cat "$work/multiple")"

# A second copy of the program reads the first one's content, the private block in pieces.
paste targets > "$work/formats" || fail "the second copy could not list the formats"
[[ "$(cat "$work/formats")" == $'data QRX-TZV\nimage\ntext' ]] || fail "the second copy saw: $(cat "$work/formats")"
paste_gives "$work/pattern" data QRX-TZV || fail "the second copy read another private block"
paste_gives "$work/picture" image || fail "the second copy read another picture"
paste_gives "$work/text.utf8" text || fail "the second copy read another text"

# Another program takes the clipboard: the first copy learns that it lost it and ends.
printf 'h\xc3\xa9llo from xclip' > "$work/hello"
xclip_owns UTF8_STRING "$work/hello"
wait_for said lost || fail "the copying program did not notice that it lost the clipboard"
wait "$copy_pid" || fail "the copying program ended with status $?"
copy_pid=""
[[ -s "$work/copy.err" ]] && fail "the copying program wrote errors"

# Our clipboard reads what xclip offers.
wait_for paste_gives "$work/hello" text || fail "xclip's UTF-8 text was not read"
[[ "$(paste targets)" == text ]] || fail "xclip's text clipboard was seen as: $(paste targets)"
printf 'caf\xe9 cr\xe8me' > "$work/latin1"
printf 'caf\xc3\xa9 cr\xc3\xa8me' > "$work/latin1.utf8"
xclip_owns STRING "$work/latin1"
wait_for paste_gives "$work/latin1.utf8" text || fail "Latin-1 text was not read as UTF-8"
"$demo" png > "$work/picture.png"
xclip_owns image/png "$work/picture.png"
wait_for paste_gives "$work/picture" image || fail "xclip's PNG was not read as the picture"
xclip_owns QRX-TZV "$work/pattern"
wait_for paste_gives "$work/pattern" data QRX-TZV || fail "xclip's large private block was not read exactly"
awk 'BEGIN { for (i = 0; i < 80000; i++) printf "line %d: \303\274\303\251\n", i }' > "$work/longtext"
xclip_owns UTF8_STRING "$work/longtext"
wait_for paste_gives "$work/longtext" text || fail "xclip's large text was not read exactly"
kill "$owner_pid" 2> /dev/null || true
wait "$owner_pid" 2> /dev/null || true
owner_pid=""

# An owner that never answers: the paste gives up after its bounded wait, with nothing.
"$probe" mute > "$work/owner.log" 2>&1 &
owner_pid=$!
wait_for grep -qx ready "$work/owner.log" || fail "the mute owner did not take the clipboard"
status=0
paste text > /dev/null 2>&1 || status=$?
[[ $status == 1 ]] || fail "pasting from a mute owner ended with status $status, not 1 (nothing)"

echo "clipboard end-to-end: passed"
