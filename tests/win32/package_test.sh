#!/bin/sh
# Makes the Windows packages from the build in BUILD_DIR and uses them as a
# user would: the .zip must hold both programs and the README, and the
# installer, run under Wine, must say which game image it carries, put the
# programs and a Start-menu entry in place, and its uninstaller take them
# and their registry keys away again, but not while the editor runs.
# WINDOW_STEPS is tests/win32/window_steps.cpp's program, which reads and
# clicks the installer's windows.
#
#   tests/win32/package_test.sh BUILD_DIR WINE_STATE_DIR WINDOW_STEPS
set -eu
build=$1
state=$2
steps=$3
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
grep -q "280 tile codes" "$unpacked/README.txt" || fail "the README does not describe the level file"
carried=$(grep -o -e "carries a stand-in image" -e "carries a copy of the game file" "$unpacked/README.txt")

# Runs window_steps with STEP... [-- PROGRAM]. Its output goes to a file of
# its own: an uninstaller's copy of itself, which it starts, would hold a
# pipe open after it ends.
window_steps() {
    sh "$here/wine-run.sh" "$state" "$steps" "$@" </dev/null >"$scratch/steps.log" 2>&1 ||
        { cat "$scratch/steps.log"; fail "a step in the installer's windows was not taken"; }
}
registry_has() {
    sh "$here/wine-run.sh" "$state" reg query "$1" </dev/null >/dev/null 2>&1
}

# The welcome page, then Cancel, and yes, quit.
window_steps "see:$carried" press:Cancel "see:Are you sure" press:Yes -- "Z:$(realpath "$installer")"

prefix="$state/prefix"
target="$prefix/drive_c/tolvane-package-test"
rm -rf "$target"
sh "$here/wine-run.sh" "$state" "$installer" /S '/D=C:\tolvane-package-test'
for file in tolvane-editor.exe tolvane-build.exe README.txt Uninstall.exe; do
    [ -f "$target/$file" ] || fail "the installer put no $file in place"
done
entry=$(find "$prefix/drive_c" -path '*Start Menu/Programs/Tolvane Editor/Tolvane Editor.lnk' | head -n 1)
[ -n "$entry" ] || fail "the installer made no Start-menu entry \"Tolvane Editor\" for the editor"
sh "$here/wine-run.sh" "$state" "$target/tolvane-build.exe" --version | grep -q "^tolvane-build " ||
    fail "the installed tolvane-build does not run"

publisher='HKLM\Software\Tolvane Editor developers'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tolvane Editor'
registry_has "$uninstall_key" || fail "the installer registered no uninstaller"

# With the editor running from the folder, the uninstaller says so and waits;
# cancelled, it has removed nothing.
sh "$here/wine-run.sh" "$state" "$target/tolvane-editor.exe" </dev/null >/dev/null 2>&1 &
editor=$!
trap 'kill "$editor" 2>/dev/null || true; rm -rf "$scratch"' EXIT
window_steps "see:Tolvane Editor"
window_steps press:Uninstall "see:Tolvane Editor is running" press:Cancel "see:nothing was uninstalled" \
    press:Cancel -- 'C:\tolvane-package-test\Uninstall.exe'
for file in tolvane-editor.exe tolvane-build.exe README.txt Uninstall.exe; do
    [ -f "$target/$file" ] || fail "a cancelled uninstall removed $file"
done

# A silent one waits until the editor is closed, then takes everything away.
# It runs a copy of itself and returns at once.
sh "$here/wine-run.sh" "$state" "$target/Uninstall.exe" /S </dev/null >/dev/null 2>&1
sleep 3
[ -f "$target/tolvane-editor.exe" ] && [ -f "$target/tolvane-build.exe" ] ||
    fail "the uninstaller did not wait for the editor to be closed"
kill "$editor"
for _ in $(seq 100); do
    [ ! -e "$target" ] && [ ! -e "$entry" ] && break
    sleep 0.2
done
[ ! -e "$target/tolvane-editor.exe" ] || fail "the uninstaller left the editor"
[ ! -e "$entry" ] || fail "the uninstaller left the Start-menu entry"
! registry_has "$uninstall_key" || fail "the uninstaller left its registry key"
! registry_has "$publisher" || fail "the uninstaller left the publisher's registry key"
echo "the .zip holds both programs and a README; the installer says what it carries, installs them with a" \
    "Start-menu entry and uninstalls them and their registry keys once the editor is closed"
