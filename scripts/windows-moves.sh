#!/usr/bin/env bash
# Cross-builds tests/windows/moves (the platform library's Windows side and a
# program that exercises its moves) against the libraries of
# `make windows-deps`, and runs it under wine64 in a fresh prefix on a
# temporary folder of its own, with a second one on another volume
# (/dev/shm) for the copy across volumes.
#   scripts/windows-moves.sh [EXE]   EXE: run a moves.exe built elsewhere
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build/windows-moves"
exe=${1:-}
if [ -z "$exe" ]; then
  prefix=$("$root/scripts/windows-deps.sh" --prefix)
  if [ ! -f "$prefix/lib/cmake/Qt6/Qt6Config.cmake" ]; then
    echo "The Windows libraries are not built yet: run make windows-deps" >&2
    exit 1
  fi
  mkdir -p "$out"
  if ! { nice -n 19 cmake -S "$root/tests/windows/moves" -B "$out" -G Ninja \
           -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw64-toolchain.cmake" \
           -DWIN_DEPS_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" &&
         nice -n 19 cmake --build "$out" -j2; } >"$out.log" 2>&1; then
    tail -n 30 "$out.log" >&2
    echo "moves.exe did not build (log: $out.log)" >&2
    exit 1
  fi
  exe="$out/moves.exe"
fi

# A Wine prefix and folders of its own, ended and removed however the run ends.
WINEPREFIX=$(mktemp -d /tmp/morvantix-wine.XXXXXX)
work=$(mktemp -d /tmp/morvantix-moves.XXXXXX)
other=$(mktemp -d /dev/shm/morvantix-moves.XXXXXX)
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap '/usr/lib/wine/wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX" "$work" "$other"' EXIT
/usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1

# A Linux link to a folder, which Wine shows as a reparse point.
mkdir "$work/real"
echo inside >"$work/real/inside.txt"
ln -s real "$work/linked"

# The other volume is a drive of its own (M:): Wine shows a Linux mount
# point on Z: as a reparse point, which no move goes through.
ln -s "$other" "$WINEPREFIX/dosdevices/m:"
windows() { echo "Z:${1//\//\\}"; }
/usr/lib/wine/wine64 "$exe" "$(windows "$work")" 'M:\' | tr -d '\r'
