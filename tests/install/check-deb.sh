#!/usr/bin/env bash
# Checks a built package whole (`make test-deb`): what it holds and nothing under
# /usr/local, its metadata, lintian, the programs run from an unpacked copy, an
# install and removal into a scratch root with dpkg, and, as root on a machine
# without Morvantix installed, `dpkg -i` and `dpkg -r`/`-P` on the system itself.
set -euo pipefail
deb=$(realpath "$1")
fail() { echo "FAIL: $*"; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# What it holds.
dpkg-deb -c "$deb" | awk '{ $1=$2=$3=$4=$5=""; sub(/^ +/, ""); print }' | sed 's|^\./|/|; s| -> .*||' \
  > "$scratch/contents"
for path in /usr/bin/morvantix /usr/bin/morvantix-cli \
    /usr/share/man/man1/morvantix.1.gz /usr/share/man/man1/morvantix-cli.1.gz \
    /usr/share/applications/morvantix.desktop /usr/share/icons/hicolor/scalable/apps/morvantix.svg \
    /usr/share/icons/hicolor/16x16/apps/morvantix.png /usr/share/icons/hicolor/128x128/apps/morvantix.png \
    /usr/share/metainfo/io.github.morvantix.Morvantix.metainfo.xml \
    /usr/share/nemo/actions/morvantix.nemo_action /usr/share/kio/servicemenus/morvantix-rename.desktop \
    /usr/share/file-manager/actions/morvantix-rename.desktop \
    "/usr/share/morvantix/nautilus-scripts/Morvantix로 이름 바꾸기" \
    /usr/share/doc/morvantix/copyright /usr/share/doc/morvantix/changelog.gz; do
  grep -qxF "$path" "$scratch/contents" || fail "the package lacks $path"
done
! grep -q '^/usr/local' "$scratch/contents" || fail "the package holds files under /usr/local"
! grep -q '^/etc' "$scratch/contents" || fail "the package holds configuration files"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "Depends lacks the libraries linked"
dpkg-deb -f "$deb" Depends | grep -q 'libavformat[0-9]' || fail "Depends lacks libavformat (loaded, not linked)"
dpkg-deb -f "$deb" Recommends | grep -q 'libhangul-data' || fail "Recommends lacks libhangul-data"
dpkg-deb -f "$deb" Suggests | grep -q 'fonts-nanum' || fail "Suggests lacks fonts-nanum"
# Nothing runs at install or removal that could leave files behind.
dpkg-deb -e "$deb" "$scratch/control"
for script in preinst postinst prerm postrm; do
  [ ! -e "$scratch/control/$script" ] || fail "the package has a $script"
done

# Unpacked: the metadata as installed, and the programs.
dpkg-deb -x "$deb" "$scratch/root"
appstreamcli validate-tree --no-net "$scratch/root" || fail "appstreamcli validate-tree"
desktop-file-validate "$scratch/root/usr/share/applications/morvantix.desktop"
env -u DISPLAY -u WAYLAND_DISPLAY "$scratch/root/usr/bin/morvantix-cli" --version | grep -q '^Morvantix ' ||
  fail "morvantix-cli --version"
env -u DISPLAY -u WAYLAND_DISPLAY "$scratch/root/usr/bin/morvantix" --version | grep -q '^Morvantix ' ||
  fail "morvantix --version"

# Lintian: no errors; warnings and notes are printed for the reader.
lintian --fail-on error --info "$deb"

# dpkg into a root of its own: installed, run, removed, nothing left.
db=$scratch/dpkgroot
mkdir -p "$db/var/lib/dpkg/info" "$db/var/lib/dpkg/updates"
touch "$db/var/lib/dpkg/status"
dpkg_root=(dpkg --root="$db" --force-not-root --force-depends --force-script-chrootless --log=/dev/null)
# (Its dependencies are the system's, outside that root: dpkg's complaints go to a log.)
"${dpkg_root[@]}" -i "$deb" >"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log"; fail "dpkg --root -i"; }
[ "$(find "$db/usr" -type f | wc -l)" -gt 10 ] || fail "dpkg --root -i installed nothing"
"$db/usr/bin/morvantix-cli" --version
"${dpkg_root[@]}" -P morvantix >"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log"; fail "dpkg --root -P"; }
left=$(find "$db" -mindepth 1 -not -path "$db/var/lib/dpkg*" -type f)
[ -z "$left" ] || fail "left behind after dpkg -P: $left"

# The real system, as the user installs it.
if [ "$(id -u)" -eq 0 ] && ! dpkg-query -W -f='${Status}' morvantix 2>/dev/null | grep -q installed; then
  apt-get install -y -qq "$deb" >/dev/null
  /usr/bin/morvantix-cli --version
  dpkg -L morvantix | while read -r path; do [ -d "$path" ] || echo "$path"; done > "$scratch/installed"
  apt-get remove -y -qq morvantix >/dev/null
  while read -r path; do
    [ ! -e "$path" ] || fail "left behind after apt remove: $path"
  done < "$scratch/installed"
  status=$(dpkg-query -W -f='${db:Status-Abbrev}' morvantix 2>/dev/null || true)
  [ -z "$status" ] || [ "${status:0:2}" = "un" ] || fail "after apt remove, dpkg still knows morvantix: $status"
  apt-get purge -y -qq morvantix >/dev/null 2>&1 || true
else
  echo "not root, or Morvantix installed already: the system install is not tried"
fi
echo "package: ok ($(basename "$deb"))"
