#!/usr/bin/env bash
# cmake --install into a fresh prefix: the program folder with its data, the link in bin, the
# desktop entry with the project files' type, that type's definition and the icon. The
# installed program starts from the link and, without a display, says so and stops.
# Argument: the build folder.
set -euo pipefail
build=$1
source "$(dirname "$0")/xvfb.bash"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
logs=("$work/install.log" "$work/err")
prefix="$work/prefix with space"
cmake --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1 || fail "cmake --install failed"

for f in lib/quillane/quillane lib/quillane/data/ires.dat lib/quillane/data/stdfs.dat \
         lib/quillane/data/out7.dat lib/quillane/data/style.dat lib/quillane/tmpf/bst.dat \
         lib/quillane/help/index.html \
         share/mime/packages/quillane.xml share/icons/hicolor/48x48/apps/quillane.png; do
    [[ -s "$prefix/$f" ]] || fail "$f was not installed"
done
[[ -d "$prefix/lib/quillane/fonts" ]] || fail "no fonts folder beside the program"
[[ "$(readlink -f "$prefix/bin/quillane")" == "$(readlink -f "$prefix/lib/quillane/quillane")" ]] ||
    fail "bin/quillane does not lead to the program"
head -c 8 "$prefix/share/icons/hicolor/48x48/apps/quillane.png" | od -An -tx1 | grep -q "89 50 4e 47" ||
    fail "the icon is not a PNG file"

entry="$prefix/share/applications/quillane.desktop"
[[ -s "$entry" ]] || fail "no desktop entry"
grep -qx 'Exec="'"$prefix"'/bin/quillane" %f' "$entry" || fail "the entry does not start the installed program"
grep -qx 'MimeType=application/x-quillane-project;' "$entry" || fail "the entry names no project type"
grep -q 'type="application/x-quillane-project"' "$prefix/share/mime/packages/quillane.xml" ||
    fail "the project type is not defined"
grep -q 'pattern="\*.ql4"' "$prefix/share/mime/packages/quillane.xml" || fail "the type does not match .ql4 files"
if command -v desktop-file-validate > /dev/null; then
    desktop-file-validate "$entry" > "$work/err" 2>&1 || fail "the desktop entry is not valid"
fi

status=0
env -u DISPLAY "$prefix/bin/quillane" > /dev/null 2> "$work/err" || status=$?
[[ $status == 2 ]] || fail "without a display the program ended with status $status, not 2"
grep -qi "display" "$work/err" || fail "the program did not say that it needs a display"
echo "install: passed"
