#!/bin/sh
# Makes the Windows packages from the build in BUILD_DIR and uses them as a
# user would: the .zip must hold both programs and the README, and the
# installer, run under Wine, must put the programs and a Start-menu entry in
# place, and its uninstaller take them away again.
#
#   tests/win32/package_test.sh BUILD_DIR WINE_STATE_DIR
set -eu
build=$1
state=$2
here=$(dirname "$0")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
    echo "$*"
    exit 1
}

(cd "$build" && cpack -B "$scratch/package" >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log"; exit 1; }
zip=$(ls "$scratch"/package/tolvane-editor-*-windows-x86_64.zip)
installer=$(ls "$scratch"/package/tolvane-editor-*-windows-x86_64.exe)

(cd "$scratch" && cmake -E tar xf "$zip")
unpacked=$(ls -d "$scratch"/tolvane-editor-*-windows-x86_64)
for file in tolvane-editor.exe tolvane-build.exe README.txt; do
    [ -f "$unpacked/$file" ] || fail "the .zip has no $file"
done
cmp "$unpacked/tolvane-editor.exe" "$build/ui/win32/tolvane-editor.exe" || fail "the .zip's editor is not the build's"
grep -q -e "carries a stand-in image" -e "carries a copy of the game file" "$unpacked/README.txt" ||
    fail "the README does not say which game image the programs carry"

prefix="$state/prefix"
target="$prefix/drive_c/tolvane-package-test"
rm -rf "$target"
sh "$here/wine-run.sh" "$state" "$installer" /S '/D=C:\tolvane-package-test'
for file in tolvane-editor.exe tolvane-build.exe README.txt Uninstall.exe; do
    [ -f "$target/$file" ] || fail "the installer put no $file in place"
done
entry=$(find "$prefix/drive_c" -path '*Start Menu*' -name 'Tolvane Editor.lnk' | head -n 1)
[ -n "$entry" ] || fail "the installer made no Start-menu entry for the editor"
sh "$here/wine-run.sh" "$state" "$target/tolvane-build.exe" --version | grep -q "^tolvane-build " ||
    fail "the installed tolvane-build does not run"

# The uninstaller runs a copy of itself and returns at once.
sh "$here/wine-run.sh" "$state" "$target/Uninstall.exe" /S
for _ in $(seq 100); do
    [ ! -e "$target/tolvane-editor.exe" ] && [ ! -e "$entry" ] && break
    sleep 0.2
done
[ ! -e "$target/tolvane-editor.exe" ] || fail "the uninstaller left the editor"
[ ! -e "$entry" ] || fail "the uninstaller left the Start-menu entry"
echo "the .zip holds both programs; the installer installs them with a Start-menu entry and uninstalls them"
