#!/bin/sh
# Runs the examples of tolvane-build as the README and the man page give
# them, each set in order in an empty folder of its own, with the program
# built on the PATH; fails on the first that fails, and on a level read back
# out of the game file that is not the level put in.
#
#   tests/readme_examples_test.sh TOLVANE_BUILD README MAN_PAGE
set -eu
program=$1
readme=$2
manual=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
PATH=$(cd "$(dirname "$program")" && pwd):$PATH
export PATH

# The README's first sh block after its "## tolvane-build" heading.
awk '/^## tolvane-build/ { section = 1 } section && /^```sh$/ { block = 1; next }
     block && /^```$/ { exit } block { print }' "$readme" >"$scratch/readme.sh"
# The man page's lines between .nf and .fi under EXAMPLES, as a shell reads them.
awk '/^\.SH EXAMPLES/ { section = 1 } section && /^\.nf/ { block = 1; next }
     block && /^\.fi/ { exit } block { gsub(/\\-/, "-"); print }' "$manual" >"$scratch/manual.sh"

for examples in readme manual; do
    grep -q "tolvane-build" "$scratch/$examples.sh" || { echo "no examples found in the $examples"; exit 1; }
    mkdir "$scratch/$examples"
    echo "the ${examples}'s examples:"
    sed 's/^/  /' "$scratch/$examples.sh"
    (cd "$scratch/$examples" && sh -eux "../$examples.sh") || { echo "an example of the $examples failed"; exit 1; }
    # Level 5 of the game file built is the level file it was built from.
    cmp "$scratch/$examples/castle.txt" "$scratch/$examples/their-castle.txt" ||
        { echo "the ${examples}'s level read out of the game file is not the one put in"; exit 1; }
done
echo "the examples of the README and the man page run as written"
