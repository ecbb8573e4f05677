#!/usr/bin/env bash
# Builds Morvantix's libraries for 64-bit Windows from Debian's own sources,
# static, with mingw-w64, into a cache outside the tree:
#   ~/.cache/morvantix/mingw-<hash of this recipe>/prefix
# A changed recipe (this script, its patches, its ICU data list or the
# toolchain file) builds anew; an unchanged one is reused. Each library is a
# step with a stamp, so a rerun after a failure resumes at the failed step.
#
#   scripts/windows-deps.sh           build what is missing
#   scripts/windows-deps.sh --prefix  print the prefix (built or not)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
recipe=("$root/scripts/windows-deps.sh" "$root/cmake/mingw64-toolchain.cmake"
        "$root/scripts/windows/icu-data.txt" "$root"/scripts/windows/patches/*.patch)
hash=$(cat "${recipe[@]}" | sha256sum | cut -c1-12)
cache="${XDG_CACHE_HOME:-$HOME/.cache}/morvantix/mingw-$hash"
prefix="$cache/prefix"
if [ "${1:-}" = --prefix ]; then
  echo "$prefix"
  exit 0
fi

# Debian's sources, pinned to versions that are known to build: the newest
# security versions of zlib and expat have no fetchable source.
sources=(zlib=1:1.2.13.dfsg-1 expat=2.5.0-1+deb12u2 exiv2=0.27.6-1 taglib=1.13-2+deb12u1
         ffmpeg=7:5.1.9-0+deb12u1 icu=72.1-3+deb12u1 qt6-base=6.4.2+dfsg-10)
packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools wine64 dpkg-dev
          cmake ninja-build make pkg-config patch python3 qt6-base-dev-tools qt6-base-dev
          qt6-translations-l10n googletest)

# The libraries' build folders remember the toolchain file by its path, and
# a later CMake re-run (Qt's install) reads it again: keep a copy inside the
# cache, so a checkout that has since moved or gone cannot break the cache.
toolchain="$cache/mingw64-toolchain.cmake"
host=x86_64-w64-mingw32
jobs=2
src="$cache/src"
build="$cache/build"
logs="$cache/logs"
stamps="$cache/stamps"
# Others share this machine: stay out of their way.
renice -n 19 $$ >/dev/null
# One run at a time builds in a cache.
mkdir -p "$cache"
exec 9>"$cache/lock"
if ! flock -n 9; then
  echo "Another windows-deps run is building in $cache; wait for it to end." >&2
  exit 1
fi
cp "$root/cmake/mingw64-toolchain.cmake" "$toolchain"

start=$(date +%s)
step_number=0
step_total=13
step_name=setup

clock() {
  local s=$(($(date +%s) - start))
  printf '%02d:%02d' $((s / 60)) $((s % 60))
}
say() {
  echo "[windows-deps $step_number/$step_total $step_name] $(clock) $*"
}

# Runs one step's function with its output in the step's log; a ticker says
# where a long build is every minute.
run_step() {
  step_number=$((step_number + 1))
  step_name=$1
  if [ "${2:-}" != always ] && [ -f "$stamps/$step_name" ]; then
    say "done before ($(cat "$stamps/$step_name"))"
    return
  fi
  mkdir -p "$logs" "$stamps"
  local log="$logs/$step_name.log" began
  began=$(date +%s)
  say "building… (log: $log)"
  # The ticker's last sleep outlives its kill: it must not hold the lock (9).
  (
    while sleep 60; do
      say "still building: $(tail -c 2000 "$log" | tr '\r' '\n' | grep -v '^\s*$' | tail -1 | cut -c1-90)"
    done
  ) 9>&- &
  local ticker=$!
  # Not `|| status=$?`: that would turn off set -e inside the step.
  local status
  set +e
  (
    set -e
    "step_$step_name"
  ) >"$log" 2>&1
  status=$?
  set -e
  kill "$ticker" 2>/dev/null
  wait "$ticker" 2>/dev/null || true
  if [ "$status" -ne 0 ]; then
    say "FAILED (exit $status); the end of $log:"
    tail -n 40 "$log" | sed 's/^/    /'
    exit "$status"
  fi
  local took=$(($(date +%s) - began))
  if [ "${2:-}" != always ]; then
    printf '%s s\n' "$took" >"$stamps/$step_name"
    printf '%-14s %5s s\n' "$step_name" "$took" >>"$cache/times.txt"
  fi
  say "done in $took s"
}

cmake_configure() {  # source dir, build dir, extra arguments…
  local source=$1 dir=$2
  shift 2
  cmake -S "$source" -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DWIN_DEPS_PREFIX="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" "$@"
}

# Appends to a pkg-config field what a static link needs and the .pc lacks.
pc_append() {  # file, field, text
  sed -i "s|^$2:\(.*\)|$2:\1 $3|" "$1"
  grep -q "^$2:" "$1" || echo "$2: $3" >>"$1"
}

step_packages() {
  local list=/etc/apt/sources.list.d/morvantix-src.sources
  if [ ! -f "$list" ]; then
    cat >"$list" <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
    rm -f "$stamps/apt-updated"
  fi
  local missing=() p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ! -f "$stamps/apt-updated" ] || [ ${#missing[@]} -gt 0 ]; then
    apt-get update
    touch "$stamps/apt-updated"
  fi
  if [ ${#missing[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

step_sources() {
  rm -rf "$src"
  mkdir -p "$src"
  cd "$src"
  apt-get source "${sources[@]}"
  # Debian makes TagLib use the system's utfcpp; the copy in its own tarball will do.
  (cd taglib-1.13 && patch -R -p1 <debian/patches/0001-Use-system-libutf8cpp-library.patch)
  # Debian's expat builds with autotools; its CMake build defines XML_DTD empty.
  (cd expat-2.5.0 && patch -p1 <"$root/scripts/windows/patches/expat-cmake-xml-dtd.patch")
}

step_zlib() {
  local dir="$build/zlib"
  rm -rf "$dir"
  cmake_configure "$src/zlib-1.2.13.dfsg" "$dir"
  ninja -C "$dir" -j$jobs zlibstatic
  # zlib's CMake always builds the DLL too and names the static library oddly.
  mkdir -p "$prefix/lib/pkgconfig" "$prefix/include"
  install -m644 "$dir/libzlibstatic.a" "$prefix/lib/libz.a"
  install -m644 "$dir/zconf.h" "$src/zlib-1.2.13.dfsg/zlib.h" "$prefix/include/"
  cat >"$prefix/lib/pkgconfig/zlib.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: zlib
Description: zlib compression library
Version: 1.2.13
Libs: -L\${libdir} -lz
Cflags: -I\${includedir}
PC
  rm -rf "$dir"
}

step_expat() {
  local dir="$build/expat"
  cmake_configure "$src/expat-2.5.0/expat" "$dir" -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF \
    -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_PKGCONFIG=ON
  ninja -C "$dir" -j$jobs install
  # The static library's users must not expect it from a DLL.
  pc_append "$prefix/lib/pkgconfig/expat.pc" Cflags -DXML_STATIC
  rm -rf "$dir"
}

step_exiv2() {
  local dir="$build/exiv2"
  # PNG and BMFF (HEIF, AVIF, CR3): the photos the program reads. No iconv:
  # Exiv2 takes Windows' code-page path.
  cmake_configure "$src/exiv2-0.27.6" "$dir" -DBUILD_SHARED_LIBS=OFF \
    -DEXIV2_ENABLE_XMP=ON -DEXIV2_ENABLE_EXTERNAL_XMP=OFF -DEXIV2_ENABLE_PNG=ON -DEXIV2_ENABLE_BMFF=ON \
    -DEXIV2_ENABLE_LENSDATA=ON -DEXIV2_ENABLE_NLS=OFF -DEXIV2_ENABLE_VIDEO=OFF -DEXIV2_ENABLE_WEBREADY=OFF \
    -DEXIV2_ENABLE_CURL=OFF -DEXIV2_ENABLE_SSH=OFF -DEXIV2_ENABLE_PRINTUCS2=ON -DEXIV2_ENABLE_WIN_UNICODE=OFF \
    -DEXIV2_BUILD_SAMPLES=OFF -DEXIV2_BUILD_EXIV2_COMMAND=OFF -DEXIV2_BUILD_UNIT_TESTS=OFF \
    -DEXIV2_BUILD_DOC=OFF -DCMAKE_CXX_FLAGS=-DXML_STATIC -DCMAKE_C_FLAGS=-DXML_STATIC
  ninja -C "$dir" -j$jobs install
  # exiv2.pc names only -lexiv2; a static link needs what its CMake package lists.
  pc_append "$prefix/lib/pkgconfig/exiv2.pc" Libs.private "-lexiv2-xmp -lexpat -lz -lpsapi -lws2_32 -lshell32"
  rm -rf "$dir"
}

step_taglib() {
  local dir="$build/taglib"
  cmake_configure "$src/taglib-1.13" "$dir" -DBUILD_SHARED_LIBS=OFF -DWITH_ZLIB=ON \
    -DBUILD_BINDINGS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF
  ninja -C "$dir" -j$jobs install
  # Without it TagLib's headers declare their functions as imported from a DLL.
  pc_append "$prefix/lib/pkgconfig/taglib.pc" Cflags -DTAGLIB_STATIC
  rm -rf "$dir"
}

step_ffmpeg() {
  local dir="$build/ffmpeg"
  rm -rf "$dir"
  mkdir -p "$dir"
  cd "$dir"
  # Only the containers the program reads (its own list in VideoReader), and
  # the mov muxer the tests write their clips with. --disable-autodetect also
  # drops threads, hence w32threads.
  PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH='' "$src/ffmpeg-5.1.9/configure" \
    --prefix="$prefix" --enable-cross-compile --target-os=mingw32 --arch=x86_64 \
    --cross-prefix=$host- --cc=$host-gcc-posix --cxx=$host-g++-posix \
    --pkg-config=pkg-config --pkg-config-flags=--static \
    --extra-cflags="-I$prefix/include" --extra-ldflags="-L$prefix/lib" \
    --enable-static --disable-shared --disable-everything --disable-autodetect --enable-w32threads \
    --disable-programs --disable-doc --disable-debug --disable-avdevice --disable-swscale \
    --disable-swresample --disable-postproc --disable-avfilter --disable-network --disable-x86asm \
    --enable-demuxer=mov,matroska,avi,mpegts,asf --enable-muxer=mov --enable-protocol=file --enable-zlib
  make -j$jobs
  make install
  rm -rf "$dir"
}

icu_source() { echo "$src/icu-72.1/source"; }

# ICU's tools (icupkg, genccode, the data builders) run on this machine.
# DEPS= skips the dependency files ICU's makefiles make of every source
# first: a fresh build never needs them, and they double its time.
step_icu_host() {
  local dir="$build/icu-host"
  rm -rf "$dir"
  mkdir -p "$dir"
  cd "$dir"
  "$(icu_source)/configure" --disable-tests --disable-samples --disable-extras --disable-layoutex \
    --disable-icuio --disable-debug --enable-release
  make -j$jobs DEPS=
}

step_icu() {
  local dir="$build/icu"
  rm -rf "$dir"
  mkdir -p "$dir"
  cd "$dir"
  "$(icu_source)/configure" --host=$host --with-cross-build="$build/icu-host" --prefix="$prefix" \
    --enable-static --disable-shared --with-data-packaging=static --disable-tests --disable-samples \
    --disable-extras --disable-layoutex --disable-icuio --disable-tools --disable-debug --enable-release \
    CC=$host-gcc-posix CXX=$host-g++-posix CFLAGS=-O2 CXXFLAGS="-O2 -std=c++17" \
    CPPFLAGS=-DU_STATIC_IMPLEMENTATION
  make -j$jobs DEPS=
  # A static MinGW install puts the data library into bin/ and fails if it is missing.
  mkdir -p "$prefix/bin"
  make install
  # The full data (31 MB) is replaced by the trimmed package of the next step.
  rm -f "$prefix/bin/sicudt.a"
  # ICU's .pc files and CMake's FindICU use the names without the s of a static MinGW build.
  ln -sf libsicuuc.a "$prefix/lib/libicuuc.a"
  ln -sf libsicuin.a "$prefix/lib/libicuin.a"
  pc_append "$prefix/lib/pkgconfig/icu-uc.pc" Cflags -DU_STATIC_IMPLEMENTATION
  rm -rf "$dir"
}

# The data the program opens, and nothing else: collation for root, Korean and
# English, and its converters (scripts/windows/icu-data.txt). Made into the
# data library itself, so every program linking ICU carries it.
step_icu_data() {
  local dir="$build/icu-data" tools="$build/icu-host/bin" full
  rm -rf "$dir"
  mkdir -p "$dir"
  cd "$dir"
  export LD_LIBRARY_PATH="$build/icu-host/lib"
  full="$(icu_source)/data/in/icudt72l.dat"
  "$tools/icupkg" -l "$full" | sort >all.txt
  grep -v '^\s*\(#\|$\)' "$root/scripts/windows/icu-data.txt" >keep.txt
  grep -E -x -f keep.txt all.txt >kept.txt
  grep -v -E -x -f keep.txt all.txt >remove.txt
  echo "kept $(wc -l <kept.txt) of $(wc -l <all.txt) items:"
  cat kept.txt
  "$tools/icupkg" -r remove.txt "$full" icudt72l.dat
  ls -l icudt72l.dat
  # As ICU's own MinGW build makes its data library: the package as assembly.
  mkdir asm
  "$tools/genccode" -a gcc-mingw64 -e icudt72 -d asm icudt72l.dat
  $host-gcc-posix -c asm/*.S -o icudt72_dat.o
  $host-nm icudt72_dat.o | grep -q ' icudt72_dat$'
  rm -f "$prefix/lib/libsicudt.a"
  $host-ar rcs "$prefix/lib/libsicudt.a" icudt72_dat.o
  ln -sf libsicudt.a "$prefix/lib/libicudt.a"
  cp icudt72l.dat kept.txt "$prefix/share/icu/"
  rm -rf "$dir" "$build/icu-host"
}

step_qtbase() {
  local dir="$build/qtbase"
  # Debian's source drops the tablet header the Windows plugin includes:
  # tablet events off. ICU for the code pages QStringDecoder opens by name.
  # Windows draws text itself (no FreeType); no OpenGL, no module or text
  # format the program does not use. Network only for QLocalSocket: the
  # Explorer verb's instances hand their items to one window.
  cmake_configure "$src/qt6-base-6.4.2+dfsg" "$dir" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DBUILD_SHARED_LIBS=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_tabletevent=OFF -DFEATURE_icu=ON -DFEATURE_system_zlib=ON \
    -DFEATURE_sql=OFF -DFEATURE_network=ON -DFEATURE_ssl=OFF -DFEATURE_schannel=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DINPUT_opengl=no -DFEATURE_freetype=OFF \
    -DFEATURE_jpeg=OFF -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF \
    -DFEATURE_textodfwriter=OFF
  grep -iE 'icu|zlib|opengl' "$dir/config.summary" || true
  ninja -C "$dir" -j$jobs
  ninja -C "$dir" install
  rm -rf "$dir"
}

# Debian's googletest package ships the source, for the Windows test run.
step_googletest() {
  local dir="$build/googletest"
  cmake_configure /usr/src/googletest "$dir" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
  ninja -C "$dir" -j$jobs install
  rm -rf "$dir"
}

# Qt's own Korean strings (dialog buttons, context menus), compiled by Debian.
step_translations() {
  mkdir -p "$prefix/translations"
  install -m644 /usr/share/qt6/translations/qtbase_ko.qm /usr/share/qt6/translations/qt_ko.qm \
    "$prefix/translations/"
}

echo "Windows libraries: $cache"
run_step packages always
run_step sources
run_step zlib
run_step expat
run_step exiv2
run_step taglib
run_step ffmpeg
run_step googletest
run_step translations
run_step icu_host
run_step icu
run_step icu_data
run_step qtbase
step_number=$step_total
step_name=all
rm -rf "$build"
say "ready: $prefix ($(du -sh "$cache" | cut -f1))"
