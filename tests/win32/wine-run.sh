#!/bin/sh
# Runs a Windows program under Wine in the session that wine-session.sh
# started in STATE_DIR:
#
#   tests/win32/wine-run.sh STATE_DIR PROGRAM [ARGUMENT]...
set -eu
state=$1
shift
export WINEPREFIX="$state/prefix" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml,winedbg.exe=d"
DISPLAY=$(cat "$state/display")
export DISPLAY
exec wine "$@"
