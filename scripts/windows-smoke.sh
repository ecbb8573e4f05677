#!/usr/bin/env bash
# morvantix-cli.exe under wine64, in a fresh prefix on a temporary folder:
# its Korean usage, then a rename of Korean-named files and its undo.
# Exits non-zero on the first difference.
#   scripts/windows-smoke.sh [EXE]   EXE: a morvantix-cli.exe built elsewhere
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
exe=${1:-}
if [ -z "$exe" ]; then
  "$root/scripts/windows-build.sh" morvantix-cli >/dev/null
  exe="$root/build/windows/src/cli/morvantix-cli.exe"
fi

WINEPREFIX=$(mktemp -d /tmp/morvantix-wine.XXXXXX)
work=$(mktemp -d /tmp/morvantix-smoke.XXXXXX)
# Wine reads the Linux arguments and file names in the locale's encoding.
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
trap '/usr/lib/wine/wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX" "$work"' EXIT
/usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1

failed=0
fail() { echo "FAIL: $*"; failed=1; }
cli() { /usr/lib/wine/wine64 "$exe" "$@"; }
windows() { echo "Z:${1//\//\\}"; }
listing() { (cd "$work/files" && LC_ALL=C.UTF-8 ls -1 | LC_ALL=C sort); }

# The usage, written to a file: UTF-8 whatever the console's code page.
cli --help >"$work/help.out"
tr -d '\r' <"$work/help.out" >"$work/help.txt"
if ! iconv -f UTF-8 -t UTF-8 "$work/help.txt" >/dev/null 2>&1; then
  fail "--help is not UTF-8"
elif ! head -n 1 "$work/help.txt" | grep -qxF '사용법: morvantix-cli [옵션] [작업...] 경로...'; then
  fail "--help's first line: $(head -n 1 "$work/help.txt")"
elif ! grep -qF '종료 상태: 0 완료' "$work/help.txt"; then
  fail "--help lacks its closing lines"
else
  echo "ok: --help prints its Korean usage ($(wc -l <"$work/help.txt") lines, UTF-8)"
fi

# Korean names, one in decomposed jamo, each with its own contents.
mkdir "$work/files"
for name in '사진 하나.jpg' '사진 둘.jpg' '문서.txt' "$(printf '\xe1\x84\x92\xe1\x85\xa1\xe1\x86\xab.txt')"; do
  printf '%s\n' "$name" >"$work/files/$name"
done
before=$(listing)

cli --prepend '새_' --replace '사진' '그림' --apply "$(windows "$work/files")" >"$work/apply.out" 2>&1 ||
  fail "--apply ended with $? ($(tr -d '\r' <"$work/apply.out"))"
expected=$(printf '%s\n' '새_그림 하나.jpg' '새_그림 둘.jpg' '새_문서.txt' \
  "새_$(printf '\xe1\x84\x92\xe1\x85\xa1\xe1\x86\xab.txt')" | LC_ALL=C sort)
if [ "$(listing)" != "$expected" ]; then
  fail "after --apply:"$'\n'"$(listing)"$'\n'"expected:"$'\n'"$expected"
else
  echo "ok: --apply renamed $(echo "$expected" | wc -l) Korean-named files"
fi
for name in '하나' '둘'; do
  [ "$(cat "$work/files/새_그림 $name.jpg" 2>/dev/null)" = "사진 $name.jpg" ] ||
    fail "새_그림 $name.jpg does not hold 사진 $name.jpg's contents"
done

cli undo >"$work/undo.out" 2>&1 || fail "undo ended with $? ($(tr -d '\r' <"$work/undo.out"))"
if [ "$(listing)" != "$before" ]; then
  fail "after undo:"$'\n'"$(listing)"$'\n'"expected:"$'\n'"$before"
else
  echo "ok: undo put every name back"
fi
for name in '사진 하나.jpg' '문서.txt'; do
  [ "$(cat "$work/files/$name" 2>/dev/null)" = "$name" ] || fail "$name lost its contents"
done

[ "$failed" = 0 ] && echo "windows-smoke: passed" || echo "windows-smoke: FAILED"
exit "$failed"
