#!/bin/sh
# How long the real window goes without answering while it loads a path list
# of LINES lines (default seven million, 20 MiB) that name nothing, asked over
# the accessibility bus as a screen reader asks. Each line is LINE (default
# "/a", a path that is not there) and a line feed. Needs Xvfb, openbox,
# dbus-run-session, at-spi2-core, python3-pyatspi, xdotool and xprop (x11-utils).
#   bench/window-answers.sh build/bench/src/app/morvantix [LINES [LINE]]
set -eu
program=$(realpath "$1")
lines=${2:-7000000}
line=${3:-/a}
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
xvfb=
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

yes "$line" | head -n "$lines" >"$work/list.txt"
echo "list: $lines lines, $(($(stat -c %s "$work/list.txt") / 1048576)) MiB"

# A display of our own, numbered by the server.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
while [ ! -s "$work/display" ]; do sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"

export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_STATE_HOME="$work/home/.state"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_STATE_HOME"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0
unset QT_QPA_PLATFORM
dbus-run-session -- sh -c "openbox & box=\$!; until xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; do sleep 0.1; done; /usr/bin/python3 '$here/window-answers.py' '$program' '$work/list.txt'; kill \$box"
