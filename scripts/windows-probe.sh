#!/usr/bin/env bash
# Builds tests/windows/probe for Windows against the libraries of
# `make windows-deps` and runs it under wine64 in a fresh prefix; builds it for
# Linux too and checks that the lines both must agree on (Korean order, code
# pages, the clip read back) do agree.
#   scripts/windows-probe.sh            the console probe
#   scripts/windows-probe.sh --window   also its window on Xvfb, grabbed into
#                                       build/windows-probe/window.png
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
prefix=$("$root/scripts/windows-deps.sh" --prefix)
if [ ! -f "$prefix/lib/libQt6Widgets.a" ]; then
  echo "The Windows libraries are not built yet: run make windows-deps" >&2
  exit 1
fi
out="$root/build/windows-probe"
mkdir -p "$out"

build() {  # name, extra cmake arguments…
  local name=$1
  shift
  if ! { nice -n 19 cmake -S "$root/tests/windows/probe" -B "$out/$name" -G Ninja \
           -DCMAKE_BUILD_TYPE=Release "$@" &&
         nice -n 19 cmake --build "$out/$name" -j2; } >"$out/$name.log" 2>&1; then
    tail -n 30 "$out/$name.log" >&2
    echo "The $name probe did not build (log: $out/$name.log)" >&2
    exit 1
  fi
}
began=$(date +%s)
build windows -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw64-toolchain.cmake" \
  -DWIN_DEPS_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
build linux
echo "Built in $(($(date +%s) - began)) s: $out/windows/probe.exe ($(du -h "$out/windows/probe.exe" | cut -f1))"

# A Wine prefix of its own, ended and removed however the run ends.
WINEPREFIX=$(mktemp -d /tmp/morvantix-wine.XXXXXX)
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap '/usr/lib/wine/wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
/usr/lib/wine/wine64 wineboot -i >"$out/wineboot.log" 2>&1

# The C runtime writes its text mode's CR LF; compare lines, not line ends.
/usr/lib/wine/wine64 "$out/windows/probe.exe" | tr -d '\r' >"$out/windows.txt"
"$out/linux/probe" >"$out/linux.txt"
echo "== under wine64"
cat "$out/windows.txt"

same='^(collation|CP949|EUC-KR|ibm-437|windows-1252|encodes|Qt CP949|video)'
if ! diff <(grep -E "$same" "$out/linux.txt") <(grep -E "$same" "$out/windows.txt"); then
  echo "The Windows probe disagrees with the Linux one (above: < Linux, > Windows)" >&2
  exit 1
fi
echo "== Korean order, code pages and the clip agree with the Linux build"

if [ "${1:-}" = --window ]; then
  command -v xvfb-run >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq xvfb >/dev/null
  xvfb-run -a -s "-screen 0 640x300x24" \
    /usr/lib/wine/wine64 "$out/windows/probe.exe" --window 'Z:'"${out//\//\\}"'\window.png'
fi
