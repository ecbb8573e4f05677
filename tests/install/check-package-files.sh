#!/usr/bin/env bash
# What the Debian package and the desktops read, checked without building the
# package (`make test-deb` builds and checks the package whole): one version
# everywhere, valid AppStream metadata, the file-manager actions giving the whole
# selection to one window, and the Nautilus script passing any name exactly.
set -euo pipefail
build=$1 source=$2 version=$3
fail() { echo "FAIL: $*"; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# One version: CMake's, the changelog's, the AppStream release's, and what the
# programs and their manual pages print (each part in two digits).
printed=$(printf '%02d.%02d.%02d' ${version//./ })
changelog=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
[ "$changelog" = "$version" ] || fail "debian/changelog is at $changelog, CMakeLists.txt at $version"
metainfo=$source/res/io.github.morvantix.Morvantix.metainfo.xml
release=$(grep -o '<release version="[^"]*"' "$metainfo" | head -1 | cut -d'"' -f2)
[ "$release" = "$version" ] || fail "the newest AppStream release is $release, the project $version"
for program in "$build/src/app/morvantix" "$build/src/cli/morvantix-cli"; do
  line=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --version)
  [ "$line" = "Morvantix $printed 버전 (version $printed)" ] || fail "$program --version: $line"
done
for page in "$source/src/app/morvantix.1" "$source/src/cli/morvantix-cli.1"; do
  head -1 "$page" | grep -qF "\"Morvantix $printed\"" || fail "$page: not at version $printed"
done

# The metadata software centres read, and the desktop entry.
appstreamcli validate --no-net --explain "$metainfo" || fail "appstreamcli validate"
desktop-file-validate "$source/res/morvantix.desktop" || fail "desktop-file-validate"
# Every screenshot is one the README shows, from the tree's docs/ folder.
grep -o '<image>[^<]*</image>' "$metainfo" | sed 's|<image>.*/docs/\(.*\)</image>|\1|' |
  while read -r shot; do
    [ -f "$source/docs/$shot" ] || fail "screenshot docs/$shot is not in the tree"
    grep -qF "(docs/$shot)" "$source/README.md" || fail "screenshot docs/$shot is not in the README"
  done

# The actions: shown for any selection of files and folders, the whole
# selection in one command. Nemo and Caja write the selection into a command
# line that a shell-like parser splits again, so they give URIs (whose escapes
# survive any quoting); KIO passes Dolphin's paths as arguments of their own.
actions=$source/res/actions
key() { sed -n "s/^$2=//p" "$1" | head -1; }  # the first value given
[ "$(key "$actions/morvantix.nemo_action" Exec)" = "morvantix %U" ] || fail "Nemo: Exec"
[ "$(key "$actions/morvantix.nemo_action" Selection)" = "notnone" ] || fail "Nemo: Selection"
[ "$(key "$actions/morvantix.nemo_action" Extensions)" = "any;" ] || fail "Nemo: Extensions"
[ "$(key "$actions/dolphin-servicemenu.desktop" Exec)" = "morvantix %F" ] || fail "Dolphin: Exec"
[ "$(key "$actions/dolphin-servicemenu.desktop" MimeType)" = "all/all;" ] || fail "Dolphin: MimeType"
[ "$(key "$actions/dolphin-servicemenu.desktop" X-KDE-Protocols)" = "file" ] || fail "Dolphin: local files only"
[ "$(key "$actions/caja-action.desktop" Exec)" = "morvantix %U" ] || fail "Caja: Exec"
[ "$(key "$actions/caja-action.desktop" SelectionCount)" = ">0" ] || fail "Caja: SelectionCount"
for f in morvantix.nemo_action dolphin-servicemenu.desktop caja-action.desktop; do
  [ "$(key "$actions/$f" Name)" = "Morvantix로 이름 바꾸기" ] || fail "$f: Name"
done

# The Nautilus script: Nautilus's selection, names with spaces, quotes, a line
# break, a glob, a leading dash and bytes that are not UTF-8, reaches one
# morvantix as the same URIs, one argument each, in order.
mkdir "$scratch/bin"
cat > "$scratch/bin/morvantix" <<'STUB'
#!/bin/sh
printf '%s\0' "$@" >> "$MORVANTIX_STUB_LOG"
echo run >> "$MORVANTIX_STUB_LOG.runs"
STUB
chmod +x "$scratch/bin/morvantix"
uris='file:///home/u/a%20b.jpg
file:///home/u/%22q%22%20%27x%27
file:///home/u/line%0Abreak
file:///home/u/*
file:///home/u/-h
file:///home/u/%C0%CC%B8%A7
file:///home/u/%EC%82%AC%EC%A7%84/
'
# A file the glob in the selection would match, were it expanded.
mkdir -p "$scratch/file:/home/u" && touch "$scratch/file:/home/u/decoy"
(cd "$scratch" && PATH="$scratch/bin:$PATH" MORVANTIX_STUB_LOG="$scratch/log" \
  NAUTILUS_SCRIPT_SELECTED_URIS="$uris" "$actions/nautilus-script")
[ "$(wc -l < "$scratch/log.runs")" -eq 1 ] || fail "Nautilus script: not one window"
expected=$(printf '%s' "$uris" | tr '\n' '\0' | od -c)
[ "$(od -c < "$scratch/log")" = "$expected" ] || fail "Nautilus script: arguments differ"

echo "package files: ok"
