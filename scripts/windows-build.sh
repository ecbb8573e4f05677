#!/usr/bin/env bash
# Cross-builds the whole project for 64-bit Windows (Release, static) into
# build/windows against the libraries of `make windows-deps`:
# morvantix-cli.exe first, then morvantix.exe.
#   scripts/windows-build.sh [TARGET…]   default: morvantix-cli morvantix
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build/windows"
prefix=$("$root/scripts/windows-deps.sh" --prefix)
if [ ! -f "$prefix/lib/cmake/Qt6/Qt6Config.cmake" ]; then
  echo "The Windows libraries are not built yet: run make windows-deps" >&2
  exit 1
fi
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(morvantix-cli morvantix)

mkdir -p "$out"
# The window's pictures are rendered from SVG to PNG for Windows (src/ui).
command -v rsvg-convert >/dev/null ||
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends librsvg2-bin >/dev/null
log="$out/build.log"
: >"$log"  # this run's messages only
# The tests are configured too (make test-windows builds them here), so the
# programs and the tests share one build of the libraries.
if [ ! -f "$out/build.ninja" ] || ! grep -q '^MORVANTIX_TESTS:BOOL=ON' "$out/CMakeCache.txt"; then
  echo "Configuring build/windows (log: $log)"
  if ! nice -n 19 cmake -S "$root" -B "$out" -G Ninja \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw64-toolchain.cmake" \
      -DWIN_DEPS_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DMORVANTIX_TESTS=ON >>"$log" 2>&1; then
    tail -n 30 "$log" >&2
    rm -f "$out/build.ninja"
    echo "build/windows did not configure (log: $log)" >&2
    exit 1
  fi
fi
for target in "${targets[@]}"; do
  echo "Building $target.exe"
  if ! nice -n 19 cmake --build "$out" -j2 --target "$target" >>"$log" 2>&1; then
    grep -E 'error|undefined reference' "$log" | head -n 40 >&2
    echo "$target.exe did not build (log: $log)" >&2
    exit 1
  fi
done
for target in "${targets[@]}"; do ls -l "$out"/src/*/"$target.exe" "$out"/tests/"$target.exe" 2>/dev/null || true; done
