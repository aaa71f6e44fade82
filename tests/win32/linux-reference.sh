#!/bin/sh
# Writes what the Linux build's tolvane-build prints and saves, for the
# Windows build's tests to compare with:
#
#   tests/win32/linux-reference.sh LINUX_TOLVANE_BUILD LEVELS_DIR OUT_DIR
set -eu
program=$1
levels=$2
out=$3
if [ ! -x "$program" ]; then
    echo "$program is missing: build the Linux build first (cmake --preset dev && cmake --build --preset dev)"
    exit 1
fi
mkdir -p "$out"
"$program" -l 3="$levels/sample-crlf.txt" -o "$out/level-3.fxe"
"$program" -l 3="$levels/sample-crlf.txt" -l 7="$levels/sample-lf.txt" -o "$out/levels-3-7.fxe"
"$program" --version >"$out/version.txt"
