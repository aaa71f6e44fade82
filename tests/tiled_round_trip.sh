#!/bin/sh
# Tiled itself opens the maps that tolvane-build exports: its command line
# turns each map into CSV, which must be the CSV that tolvane-build exports
# of the same level, byte for byte, and which reads back as that level.
# Levels 1 and 10 are the built-in ones; level 3 is LEVEL_FILE's, whose
# codes go up to 255.
#
#   tests/tiled_round_trip.sh TOLVANE_BUILD LEVEL_FILE
set -eu
tool=$1
level=$2

if ! command -v tiled >/dev/null; then
    echo "SKIPPED: Tiled is not installed (Debian's package tiled; tools/install-deps installs it where it can)"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Tiled keeps its settings in the home folder; this one is thrown away.
export QT_QPA_PLATFORM=offscreen HOME="$work" XDG_CONFIG_HOME="$work" XDG_RUNTIME_DIR="$work"

"$tool" -l 3="$level" -o "$work/game.fxe"
for k in 1 3 10; do
    "$tool" --from "$work/game.fxe" -e "$k" -o "$work/level$k.tmx"
    tiled --export-map csv "$work/level$k.tmx" "$work/tiled$k.csv" >"$work/tiled.log" 2>&1 ||
        { cat "$work/tiled.log"; exit 1; }
    "$tool" --from "$work/game.fxe" -e "$k" -o "$work/ours$k.csv"
    cmp "$work/tiled$k.csv" "$work/ours$k.csv" ||
        { echo "level $k: Tiled's CSV differs from ours"; diff "$work/tiled$k.csv" "$work/ours$k.csv"; exit 1; }
    [ "$("$tool" --show "$work/tiled$k.csv")" = "$("$tool" --from "$work/game.fxe" --show "$k")" ] ||
        { echo "level $k: Tiled's CSV does not read back as the level"; exit 1; }
done
"$tool" -l 3="$work/tiled3.csv" -l 1="$work/tiled1.csv" -o "$work/again.fxe"
cmp "$work/game.fxe" "$work/again.fxe"
echo "Tiled read levels 1, 3 and 10 as exported"
