#!/usr/bin/env bash
# The installer under wine64, in a fresh prefix removed afterwards (also on
# failure): a silent install (/S); its files, Start-menu entry and registry
# keys, Explorer's verb and its command line above all; then a silent
# uninstall that leaves nothing it added, and leaves the user's journals,
# settings and presets where they were. Exits non-zero on any difference.
#   scripts/windows-installer-check.sh [INSTALLER]
#     default: build/windows/morvantix-<version>-windows-x64-setup.exe
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^project(Morvantix VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
installer=${1:-$root/build/windows/morvantix-$version-windows-x64-setup.exe}
[ -f "$installer" ] || { echo "No installer at $installer: run make windows" >&2; exit 1; }
started=$(date +%s)

WINEPREFIX=$(mktemp -d /tmp/morvantix-wine.XXXXXX)
work=$(mktemp -d /tmp/morvantix-installer.XXXXXX)
# No winemenubuilder: Wine would mirror the Start-menu shortcut into the Linux
# desktop's menus and keep a record of it in the user's registry, which
# Windows never has. The menu folders Wine makes anyway stay in the work folder.
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" LC_ALL=C.UTF-8
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
trap '/usr/lib/wine/wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX" "$work"' EXIT
wine() { /usr/lib/wine/wine64 "$@"; }
# Until every process of the prefix has ended (an uninstaller runs on from a copy of itself).
settle() { /usr/lib/wine/wineserver -w; }
wine wineboot -i >/dev/null 2>&1
settle

failed=0
fail() { echo "FAIL: $*"; failed=1; }
ok() { echo "ok: $*"; }
# A Windows path as Linux sees it, and the user's folders as Windows names them.
unix() { wine winepath -u "$1" 2>/dev/null | tr -d '\r'; }
folder() { wine cmd /c "echo %$1%" | tr -d '\r'; }
local_win=$(folder LOCALAPPDATA)
roaming_win=$(folder APPDATA)
inst_win="$local_win\\Programs\\Morvantix"
local_dir=$(unix "$local_win") roaming_dir=$(unix "$roaming_win"); inst=$(unix "$inst_win")
shortcut="$roaming_dir/Microsoft/Windows/Start Menu/Programs/Morvantix.lnk"
[ -d "$local_dir" ] && [ -d "$roaming_dir" ] || { echo "Wine gave no user folders" >&2; exit 1; }

# One value of a registry key as the program sees it ("" for the default),
# from `reg export` (UTF-16, with \" and \\ escaped); empty when missing.
value() {
  rm -f "$work/key.reg"
  wine reg export "$1" "$work/key.reg" /y >/dev/null 2>&1 || return 0
  local name='@'
  [ -n "$2" ] && name="\"$2\""
  iconv -f UTF-16LE -t UTF-8 "$work/key.reg" | tr -d '\r' |
    awk -v key="[$1]" -v name="$name" '
      /^\[/ { inside = ($0 == key); next }
      inside && index($0, name "=") == 1 { print substr($0, length(name) + 2); exit }' |
    sed 's/^"\(.*\)"$/\1/' | perl -pe 's/\\(.)/$1/g'
}
expect_value() {  # KEY NAME EXPECTED
  local got
  got=$(value "$1" "$2")
  [ "$got" = "$3" ] || fail "$1 ${2:-(default)} is [$got], not [$3]"
}
# What is on the user's disk and in the user's registry, to compare before and after.
# %TEMP% is left out: NSIS's uninstaller runs from a copy there, whose empty
# folder goes at the next start of Windows.
snapshot() {
  (cd "$WINEPREFIX/drive_c" && find . -path './users/*/Temp' -prune -o -print | LC_ALL=C sort) >"$1.files"
  wine reg export HKCU "$work/hkcu.reg" /y >/dev/null 2>&1
  iconv -f UTF-16LE -t UTF-8 "$work/hkcu.reg" | tr -d '\r' >"$1.reg"
}

# Windows always has the user's own classes; a new Wine prefix has not yet.
wine reg add 'HKCU\Software\Classes' /f >/dev/null 2>&1
# The user's own: a journal, the settings and a preset from an earlier use.
mkdir -p "$local_dir/Morvantix" "$roaming_dir/Morvantix/presets"
printf 'journal\n' >"$local_dir/Morvantix/20260101-000000.journal"
printf '[window]\nsize=@Size(800 600)\n' >"$roaming_dir/Morvantix/Morvantix.ini"
printf '{"steps":[]}\n' >"$roaming_dir/Morvantix/presets/사진 정리.json"
(cd "$local_dir/Morvantix" && sha256sum *) >"$work/journals.sum"
(cd "$roaming_dir/Morvantix" && sha256sum Morvantix.ini presets/*) >"$work/roaming.sum"
snapshot "$work/before"

# Per user: the manifest asks for no administrator rights.
if grep -aq 'requestedExecutionLevel level="asInvoker"' "$installer"; then
  ok "the installer asks for no administrator rights (asInvoker)"
else
  fail "the installer's manifest does not run as the user (asInvoker)"
fi

wine "$installer" /S || fail "the silent install ended with $?"
settle
missing=0
for file in morvantix.exe morvantix-cli.exe uninstall.exe; do
  [ -f "$inst/$file" ] || { fail "$inst_win\\$file is missing"; missing=1; }
done
[ "$missing" = 0 ] && ok "installed into $inst_win: morvantix.exe, morvantix-cli.exe, uninstall.exe"
printed=$(printf '%02d.%02d.%02d' ${version//./ })
if wine "$inst/morvantix-cli.exe" --version 2>/dev/null | tr -d '\r' | grep -qF "Morvantix $printed"; then
  ok "the installed morvantix-cli.exe runs: Morvantix $printed"
else
  fail "the installed morvantix-cli.exe --version does not say Morvantix $printed"
fi
if [ -f "$shortcut" ] && strings -el "$shortcut" | grep -qF "$inst_win\\morvantix.exe"; then
  ok "the Start menu has Morvantix.lnk, pointing at $inst_win\\morvantix.exe"
else
  fail "no Start-menu shortcut to morvantix.exe at $shortcut"
fi

# Explorer's verb on files (*) and on folders (Directory): its text, every
# selected item passed on (Player), and the command line, the program's path
# and the item each in quotes.
command="\"$inst_win\\morvantix.exe\" --explorer \"%1\""
for class in '*' Directory; do
  key="HKEY_CURRENT_USER\\Software\\Classes\\$class\\shell\\Morvantix"
  before=$failed failed=0
  expect_value "$key" "" "Morvantix로 이름 바꾸기"
  expect_value "$key" MultiSelectModel Player
  expect_value "$key" Icon "$inst_win\\morvantix.exe,0"
  expect_value "$key\\command" "" "$command"
  [ "$failed" = 0 ] && ok "the verb on $class: \"Morvantix로 이름 바꾸기\", Player, $command"
  failed=$((before | failed))
done
key='HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Uninstall\Morvantix'
before=$failed failed=0
expect_value "$key" DisplayName Morvantix
expect_value "$key" DisplayVersion "$version"
expect_value "$key" InstallLocation "$inst_win"
expect_value "$key" UninstallString "\"$inst_win\\uninstall.exe\""
expect_value "$key" QuietUninstallString "\"$inst_win\\uninstall.exe\" /S"
[ "$failed" = 0 ] && ok "the uninstall entry under HKCU names version $version and uninstall.exe"
failed=$((before | failed))

# The uninstall a user starts from Windows' list, silently.
wine "$inst/uninstall.exe" /S || fail "the silent uninstall ended with $?"
settle
snapshot "$work/after"
if diff -u "$work/before.files" "$work/after.files" >"$work/files.diff"; then
  ok "after the uninstall the disk holds what it held before (%TEMP% aside)"
else
  fail "the uninstall left the disk changed:"$'\n'"$(grep '^[-+]\.' "$work/files.diff")"
fi
if diff -u "$work/before.reg" "$work/after.reg" >"$work/reg.diff"; then
  ok "after the uninstall the user's registry is as it was before"
else
  fail "the uninstall left the user's registry changed:"$'\n'"$(grep '^[-+][^-+]' "$work/reg.diff")"
fi
if (cd "$local_dir/Morvantix" && sha256sum -c --quiet "$work/journals.sum") &&
   (cd "$roaming_dir/Morvantix" && sha256sum -c --quiet "$work/roaming.sum"); then
  ok "the user's journal, settings and preset are left as they were"
else
  fail "the uninstall touched the user's journal, settings or presets"
fi

echo "windows-installer-check: $([ "$failed" = 0 ] && echo passed || echo FAILED)" \
  "in $(($(date +%s) - started)) s"
exit "$failed"
