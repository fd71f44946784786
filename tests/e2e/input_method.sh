#!/usr/bin/env bash
# Keyboard text through the X input method: a dead key and a compose sequence typed with
# xdotool reach the focused control as the characters they compose. The input method is the
# one built into Xlib, which composes by the locale's Compose table without any server; the
# keyboard gets a layout with dead keys and a compose key. It composes in a UTF-8 locale and
# in an environment that sets only "C".
# Argument: the build folder. Exit 77 when a tool is missing or no input method opens.
set -euo pipefail
build=$1
source "$(dirname "$0")/xvfb.bash"
require_tools Xvfb xdotool setxkbmap
demo="$build/e2e_window_demo"
begin_run
start_xvfb 800x600x24
if ! setxkbmap -layout us -variant intl -option compose:ralt 2> "$work/xkb"; then
    echo "SKIPPED: the X server cannot load a layout with dead keys: $(cat "$work/xkb")"
    exit 77
fi

# The same in a UTF-8 locale and in the plain "C" one of an environment that sets none (the
# program's text is UTF-8 whatever the environment says); XMODIFIERS asks for the built-in one.
for locale in C.UTF-8 C; do
    : > "$work/out"
    start_demo env LANG="$locale" LC_ALL="$locale" XMODIFIERS=@im=none "$demo"
    if ! said "input method"; then
        echo "SKIPPED: no X input method opened for the locale $locale"
        exit 77
    fi
    win=$(timeout 30 xdotool search --sync --name "^Quillane window test$" | head -n 1)
    [[ -n "$win" ]] || fail "$locale: no window named 'Quillane window test'"

    click_at "$win" 70 60
    wait_for said "click 101" || fail "$locale: no click reached control 101"
    # A plain key first: once it arrives, the window has its input context.
    keys_to "$win" a
    wait_for said "char 97" || fail "$locale: a plain key does not type"
    keys_to "$win" dead_acute c
    wait_for said "char 263" || fail "$locale: dead acute and c did not compose U+0107"
    keys_to "$win" Multi_key equal e
    wait_for said "char 8364" || fail "$locale: compose, = and e did not give U+20AC"
    keys_to "$win" b
    wait_for said "char 98" || fail "$locale: a plain key no longer types"
    said "char 99" && fail "$locale: the c of the dead-key sequence arrived on its own as well"
    said "char 101" && fail "$locale: the e of the compose sequence arrived on its own as well"
    keys_to "$win" Escape
    wait_for said closed || fail "$locale: Escape did not close the window"
    wait "$demo_pid" || fail "$locale: the program ended with status $?"
    demo_pid=""
    grep -q . "$work/err" && fail "$locale: the program wrote errors"
done
echo "input method end-to-end: passed"
