#!/usr/bin/env bash
# Builds build/deb/morvantix_<version>_<arch>.deb with Debian's own tooling
# (debian/, dpkg-buildpackage) from a clean copy of the tree: the sources as
# they stand, without build/ or the repository, so nothing built before is used.
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
out=$source/build/deb
version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
tree=$out/src/morvantix-$version
rm -rf "$out"
mkdir -p "$tree"
tar -C "$source" --exclude=./build --exclude=./.git --exclude=./shots --exclude='./obj-*' -cf - . \
  | tar -C "$tree" -xf -
# The results land beside the tree, in build/deb/src.
(cd "$tree" && dpkg-buildpackage -b -us -uc -J"$(nproc)")
mv "$out"/src/morvantix_"$version"_*.deb "$out"/
rm -rf "$out/src"
ls "$out"/morvantix_"$version"_*.deb
