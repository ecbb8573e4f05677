#!/usr/bin/env bash
# make test-windows: cross-builds the engine, journal, name-operation, Korean
# and command-line tests (and morvantix-cli.exe, which the command-line tests
# run) into build/windows, then runs each test program whole under wine64 in
# a fresh prefix, headless, from a temporary Linux folder; then the platform
# layer's Windows moves (scripts/windows-moves.sh).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build/windows"
tests=(platform_tests korean_tests nameops_tests engine_tests rename_tests cli_tests)
start=$(date +%s)
clock() { local s=$(($(date +%s) - start)); printf '%02d:%02d' $((s / 60)) $((s % 60)); }

"$root/scripts/windows-build.sh" morvantix-cli "${tests[@]}" >/dev/null
echo "[test-windows] $(clock) built"

# Wine draws every window through X, also those a test never shows: an X
# server of the run's own.
command -v Xvfb >/dev/null ||
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends xvfb >/dev/null
WINEPREFIX=$(mktemp -d /tmp/morvantix-wine.XXXXXX)
work=$(mktemp -d /tmp/morvantix-wintests.XXXXXX)
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY=$display
trap '/usr/lib/wine/wineserver -k 2>/dev/null || true; kill $xvfb 2>/dev/null || true; rm -rf "$WINEPREFIX" "$work"' EXIT
/usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
echo "[test-windows] $(clock) Wine prefix ready"

failed=()
total_passed=0
cd "$work"
for t in "${tests[@]}"; do
  exe=$(ls "$out"/tests/"$t".exe)
  log="$out/$t.log"
  status=0
  timeout 1200 /usr/lib/wine/wine64 "$exe" --gtest_brief=1 >"$log" 2>&1 || status=$?
  tr -d '\r' <"$log" >"$log.txt" && mv "$log.txt" "$log"
  passed=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\..*/\1/p' "$log" | tail -n 1)
  skipped=$(sed -n 's/^\[  SKIPPED \] \([0-9]*\) tests\?, .*/\1/p' "$log" | tail -n 1)
  total_passed=$((total_passed + ${passed:-0}))
  if [ "$status" -ne 0 ]; then
    failed+=("$t")
    echo "[test-windows] $(clock) $t: FAILED (exit $status; log: $log)"
    grep -E '^\[  FAILED  \]|Failure|error:' "$log" | head -n 30 || true
  else
    echo "[test-windows] $(clock) $t: ${passed:-0} passed${skipped:+, $skipped skipped}"
  fi
done
cd "$root"

if ! "$root/scripts/windows-moves.sh" >"$out/moves.log" 2>&1; then
  failed+=(moves)
  tail -n 30 "$out/moves.log"
  echo "[test-windows] $(clock) moves: FAILED (log: $out/moves.log)"
else
  echo "[test-windows] $(clock) moves: passed"
fi

if [ ${#failed[@]} -gt 0 ]; then
  echo "[test-windows] $(clock) FAILED: ${failed[*]}"
  exit 1
fi
echo "[test-windows] $(clock) all passed ($total_passed tests, and the moves)"
