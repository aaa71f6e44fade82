#!/bin/sh
# Writes what the Linux build's tolvane-build prints and saves, for the
# Windows build's tests to compare with; FILE stands for a file's path in
# what it prints:
#
#   tests/win32/linux-reference.sh LINUX_TOLVANE_BUILD LEVELS_DIR OUT_DIR
set -eu
program=$1
levels=$2
out=$3
if [ -z "$program" ]; then
    echo "no Linux build to compare with: configure the Windows build with -DTOLVANE_LINUX_BUILD=<its tolvane-build>"
    exit 1
fi
if [ ! -x "$program" ]; then
    echo "$program is missing: build the Linux build first (cmake --preset dev && cmake --build --preset dev)"
    exit 1
fi
mkdir -p "$out"
"$program" -l 3="$levels/sample-crlf.txt" -o "$out/level-3.fxe"
"$program" -l 3="$levels/sample-crlf.txt" -l 7="$levels/sample-lf.txt" -o "$out/levels-3-7.fxe"
"$program" --version >"$out/version.txt"
"$program" -l 3="$levels/sample-crlf.txt" -p "$out/level-3.bps"
"$program" -l 3="$levels/sample-crlf.txt" -p "$out/level-3.ips"
"$program" --info "$out/levels-3-7.fxe" | sed "s|^$out/levels-3-7.fxe|FILE|" >"$out/info.txt"
"$program" --show 3 >"$out/show-3.txt"
"$program" -e 5 -o "$out/level-5.txt"
printf 'warnings {\n1234 300\n' >"$out/warnings.txt"
"$program" --check "$out/warnings.txt" | sed "s|$out/warnings.txt|FILE|" >"$out/check.txt" || true
# Level exports in each format, and patches stacked.
"$program" --from "$out/levels-3-7.fxe" -e 3 -o "$out/level-3.tmx"
"$program" --from "$out/levels-3-7.fxe" -e 7 -o "$out/level-7.csv"
"$program" --from "$out/levels-3-7.fxe" -e 3 -o "$out/level-3.png"
"$program" -l 7="$levels/sample-lf.txt" -p "$out/level-7.ips"
