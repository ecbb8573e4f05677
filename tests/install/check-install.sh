#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks what lands there,
# and that the desktop entry is valid.
set -euo pipefail
build=$1 source=$2
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
DESTDIR="$dest" cmake --install "$build" --prefix /usr/local >/dev/null
for f in bin/morvantix share/applications/morvantix.desktop \
         share/icons/hicolor/scalable/apps/morvantix.svg \
         share/icons/hicolor/16x16/apps/morvantix.png share/icons/hicolor/32x32/apps/morvantix.png \
         share/icons/hicolor/48x48/apps/morvantix.png share/icons/hicolor/128x128/apps/morvantix.png; do
  [ -e "$dest/usr/local/$f" ] || { echo "missing after install: $f"; exit 1; }
done
[ -x "$dest/usr/local/bin/morvantix" ] || { echo "program not executable"; exit 1; }
desktop-file-validate "$source/res/morvantix.desktop"
"$dest/usr/local/bin/morvantix" --version | grep -q "08.02.10"
echo "install layout and desktop entry: ok"
