#!/bin/sh
# Readies Wine for the tests of the Windows build, or ends it again:
#
#   tests/win32/wine-session.sh start STATE_DIR
#   tests/win32/wine-session.sh stop STATE_DIR
#
# start makes the Wine prefix STATE_DIR/prefix once (its first start is
# slow, so it is kept for later runs), starts Xvfb when there is no display,
# and keeps a Wine server running for the tests. stop ends what start began.
# tests/win32/wine-run.sh runs a program in that session.
set -eu
action=$1
state=$2
mkdir -p "$state"
export WINEPREFIX="$state/prefix" WINEARCH=win64 WINEDEBUG=-all
# No add-ons to download, and no debugger to wait for when a program crashes.
export WINEDLLOVERRIDES="mscoree,mshtml,winedbg.exe=d"

stop() {
    wineserver -k 2>/dev/null || true
    if [ -f "$state/xvfb.pid" ]; then
        kill "$(cat "$state/xvfb.pid")" 2>/dev/null || true
        rm -f "$state/xvfb.pid"
    fi
    rm -f "$state/display"
}

case $action in
stop)
    stop
    exit 0
    ;;
start) ;;
*)
    echo "usage: $0 start|stop STATE_DIR" >&2
    exit 2
    ;;
esac

stop
if [ -n "${DISPLAY:-}" ]; then
    echo "$DISPLAY" >"$state/display"
else
    # Xvfb picks a display that no server holds, also one whose socket files
    # are out of sight (in another root, say), and writes its number.
    rm -f "$state/display-number"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp </dev/null >"$state/xvfb.log" 2>&1 \
        3>"$state/display-number" &
    echo $! >"$state/xvfb.pid"
    for _ in $(seq 100); do
        [ -s "$state/display-number" ] && break
        sleep 0.1
    done
    [ -s "$state/display-number" ] || { echo "Xvfb did not start:"; cat "$state/xvfb.log"; exit 1; }
    echo ":$(cat "$state/display-number")" >"$state/display"
fi
DISPLAY=$(cat "$state/display")
export DISPLAY

if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Making the Wine prefix $WINEPREFIX (once per build folder)"
    # Without 32-bit Wine, wineboot reports a failure it has no use for; the
    # prefix is there all the same.
    timeout 300 wineboot --init >"$state/wineboot.log" 2>&1 || true
    # The Wine server writes the new registry out when it ends.
    timeout 60 wineserver -w || true
    [ -f "$WINEPREFIX/system.reg" ] || { cat "$state/wineboot.log"; exit 1; }
fi
# Debian's Wine leaves its own fonts, MS Sans Serif among them, out of a new
# prefix; the window is laid out for that font.
fonts="$WINEPREFIX/drive_c/windows/Fonts"
if [ -d /usr/share/wine/fonts ] && [ -d "$fonts" ]; then
    for font in /usr/share/wine/fonts/*; do
        [ -e "$fonts/$(basename "$font")" ] || ln -s "$font" "$fonts/"
    done
fi
# Kept running between the programs, which then start faster; its output
# goes nowhere, so that the test that starts it can end.
wineserver -p </dev/null >/dev/null 2>&1
# The first program starts Wine's services, which outlive it and would hold
# on to the output of whichever test ran first.
timeout 120 wine cmd /c exit </dev/null >/dev/null 2>&1 || true
echo "Wine ready in $WINEPREFIX on display $DISPLAY"
