#!/usr/bin/env bash
# Installs the Debian packages Morvantix needs to build, run or test, and only
# those that are missing. Runs apt-get as root, or through sudo.
set -euo pipefail

want=(g++ cmake ninja-build make pkg-config qt6-base-dev libicu-dev zlib1g-dev libqt6svg6 qt6-translations-l10n
      fonts-nanum adwaita-icon-theme shared-mime-info libhangul-data
      # Word lists the build counts Korean and Chinese syllables from (깨진 한글 이름 고치기).
      hunspell-ko rime-data-pinyin-simp rime-data-luna-pinyin
      # What files hold: photos (Exiv2), audio (TagLib), video (FFmpeg's libavformat).
      libexiv2-dev libtag1-dev libavformat-dev libavcodec-dev libavutil-dev
      libexiv2-27 libtag1v5 libavformat59 libavcodec59 libavutil57)
case "${1:-run}" in
  # Word lists: European names that 깨진 한글 이름 고치기 must leave alone.
  test) want+=(libgtest-dev fusefat dosfstools desktop-file-utils appstream dpkg-dev libfuse-dev
               wfrench wngerman wspanish wportuguese witalian wpolish wnorwegian wswedish
               wdanish wdutch wcatalan
               # Chinese, Japanese and Cyrillic names it must leave alone too.
               skkdic hunspell-ru hunspell-cs) ;;
  # Debian's packaging tools, and the checks a package passes.
  deb) want+=(build-essential dpkg-dev debhelper lintian appstream desktop-file-utils groff-base) ;;
  fuzz) want+=(clang libclang-rt-14-dev) ;;
  # Packing the Windows programs: the installer (NSIS), the zip, the mingw strip.
  windows) want+=(nsis zip binutils-mingw-w64-x86-64) ;;
  # The tools the whole-job benchmarks measure against; a slow share made with FUSE.
  # Rime's essay: Chinese words the broken-Hangul benchmark counts ambiguous names by.
  bench) want+=(rename mmv libimage-exiftool-perl libfuse3-dev fuse3 rime-essay) ;;
esac

missing=()
for pkg in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
fetch_samples() {
  # Real phones' and cameras' files from Debian's sources, for the readers' tests.
  if [ "${1:-run}" = test ]; then
    "$(dirname "$0")/fetch-sample-files.sh" >/dev/null ||
      echo "warning: no sample files fetched; the real-file tests are skipped" >&2
  fi
}

if [ ${#missing[@]} -eq 0 ]; then fetch_samples "${1:-run}"; exit 0; fi

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fetch_samples "${1:-run}"
