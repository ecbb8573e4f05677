#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks what lands there,
# and that the desktop entry is valid.
set -euo pipefail
build=$1 source=$2
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
DESTDIR="$dest" cmake --install "$build" --prefix /usr/local >/dev/null
for f in bin/morvantix bin/morvantix-cli share/man/man1/morvantix-cli.1 share/applications/morvantix.desktop \
         share/icons/hicolor/scalable/apps/morvantix.svg \
         share/icons/hicolor/16x16/apps/morvantix.png share/icons/hicolor/32x32/apps/morvantix.png \
         share/icons/hicolor/48x48/apps/morvantix.png share/icons/hicolor/128x128/apps/morvantix.png \
         share/man/man1/morvantix.1 share/metainfo/io.github.morvantix.Morvantix.metainfo.xml \
         share/nemo/actions/morvantix.nemo_action share/kio/servicemenus/morvantix-rename.desktop \
         share/file-manager/actions/morvantix-rename.desktop \
         "share/morvantix/nautilus-scripts/Morvantix로 이름 바꾸기"; do
  [ -e "$dest/usr/local/$f" ] || { echo "missing after install: $f"; exit 1; }
done
[ -x "$dest/usr/local/bin/morvantix" ] || { echo "program not executable"; exit 1; }
[ -x "$dest/usr/local/share/morvantix/nautilus-scripts/Morvantix로 이름 바꾸기" ] ||
  { echo "Nautilus script not executable"; exit 1; }
desktop-file-validate "$source/res/morvantix.desktop"
"$dest/usr/local/bin/morvantix" --version | grep -q "08.02.10"
# The command line runs with no display at all, and its manual page reads cleanly.
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$dest/usr/local/bin/morvantix-cli" --help \
  | grep -q "사용법: morvantix-cli"
if command -v groff >/dev/null; then
  for page in morvantix.1 morvantix-cli.1; do
    warnings=$(groff -k -man -Tutf8 -ww -z "$dest/usr/local/share/man/man1/$page" 2>&1)
    [ -z "$warnings" ] || { echo "manual page $page: $warnings"; exit 1; }
  done
fi
echo "install layout and desktop entry: ok"
