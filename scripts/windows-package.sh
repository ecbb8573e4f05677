#!/usr/bin/env bash
# Packs the Windows programs two ways, into build/windows:
#   morvantix-<version>-windows-x64.zip        portable: unpack anywhere and run
#   morvantix-<version>-windows-x64-setup.exe  the per-user installer (NSIS,
#                                              packaging/windows/morvantix.nsi)
# The version is the CMake project's.
#   scripts/windows-package.sh [FOLDER]   FOLDER holds morvantix.exe and
#                                         morvantix-cli.exe (default: the build's)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build/windows"
"$root/scripts/install-deps.sh" windows  # makensis, zip, the mingw strip

version=$(sed -n 's/^project(Morvantix VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || { echo "No version in CMakeLists.txt's project()" >&2; exit 1; }
if [ $# -gt 0 ]; then
  gui="$1/morvantix.exe" cli="$1/morvantix-cli.exe"
else
  gui="$out/src/app/morvantix.exe" cli="$out/src/cli/morvantix-cli.exe"
fi
for exe in "$gui" "$cli"; do
  [ -f "$exe" ] || { echo "$exe is missing: run make windows" >&2; exit 1; }
done

name="morvantix-$version-windows-x64"
stage=$(mktemp -d /tmp/morvantix-package.XXXXXX)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/$name" "$out"
# What goes out carries no symbol table; the build's own files keep theirs.
x86_64-w64-mingw32-strip -o "$stage/$name/morvantix.exe" "$gui"
x86_64-w64-mingw32-strip -o "$stage/$name/morvantix-cli.exe" "$cli"
# Notepad reads it as UTF-8 by its mark, with Windows' line ends.
{ printf '\xef\xbb\xbf'; sed "s/@VERSION@/$version/g; s/\$/\r/" "$root/packaging/windows/README.txt"; } \
  >"$stage/$name/README.txt"

rm -f "$out/$name.zip" "$out/$name-setup.exe"
(cd "$stage" && zip -q -X -r -9 "$out/$name.zip" "$name")
if ! makensis -INPUTCHARSET UTF8 -V2 -WX -DVERSION="$version" -DPROGRAMS="$stage/$name" \
    -DOUTFILE="$out/$name-setup.exe" "$root/packaging/windows/morvantix.nsi" >"$stage/nsis.log" 2>&1; then
  cat "$stage/nsis.log" >&2
  echo "The installer did not build" >&2
  exit 1
fi
ls -l "$out/$name.zip" "$out/$name-setup.exe"
