#!/bin/bash
# Completes command lines of tolvane-build with its bash completion, as bash
# hands them over (split at blanks, each "=" a word of its own), in a folder
# of a few files, and compares what is offered with what should be.
#
#   tests/completion_test.sh COMPLETION_FILE
# Exits 77 when bash-completion, which the completion is written for, is not
# installed.
set -u
completion=$1
library=/usr/share/bash-completion/bash_completion
[ -r "$library" ] || { echo "SKIPPED: bash-completion is not installed"; exit 77; }
# shellcheck disable=SC1090
. "$library"
# shellcheck disable=SC1090
. "$completion"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
touch castle.txt level1.txt their.ips
mkdir levels

failed=0
# expect LINE OFFERED...: completing LINE, the cursor at its end, offers
# exactly OFFERED, in any order.
expect() {
    local line=$1
    shift
    COMP_LINE=$line
    COMP_POINT=${#line}
    local spaced=${line//=/ = }
    read -ra COMP_WORDS <<<"$spaced"
    [[ $line == *' ' ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _tolvane_build tolvane-build "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 2>/dev/null
    local got wanted
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ')
    wanted=$(printf '%s\n' "$@" | sort | tr '\n' ' ')
    if [[ $got != "$wanted" ]]; then
        echo "FAILED: '$line' offers [$got], not [$wanted]"
        failed=1
    fi
}

levels=(1 2 3 4 5 6 7 8 9 10)
files=(castle.txt level1.txt levels their.ips)
expect "tolvane-build -l 3=" "${files[@]}"
expect "tolvane-build -l 3=ca" castle.txt
expect "tolvane-build --level 10=le" level1.txt levels
expect "tolvane-build --level=3=" "${files[@]}"
expect "tolvane-build -l " 1= 2= 3= 4= 5= 6= 7= 8= 9= 10=
expect "tolvane-build --level=" 1= 2= 3= 4= 5= 6= 7= 8= 9= 10=
expect "tolvane-build --output=" "${files[@]}"
expect "tolvane-build --output=c" castle.txt
expect "tolvane-build -o " "${files[@]}"
expect "tolvane-build --from=" "${files[@]}"
expect "tolvane-build --patch=le" level1.txt levels
expect "tolvane-build -e " "${levels[@]}"
expect "tolvane-build --export=" "${levels[@]}"
expect "tolvane-build --export=1" 1 10
expect "tolvane-build --show " "${files[@]}" "${levels[@]}"
expect "tolvane-build --apply " levels their.ips
expect "tolvane-build --apply=t" their.ips
expect "tolvane-build --che" --check
expect "tolvane-build --check c" castle.txt
[ "$failed" -eq 0 ] && echo "every line completes as it should"
exit "$failed"
