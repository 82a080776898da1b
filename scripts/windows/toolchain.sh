#!/usr/bin/env bash
# Builds what the Windows program is made with, from Debian's own source packages and Debian's mingw-w64:
# Qt (the modules the program uses), SQLite's amalgamation, libzip, libharu and libxlsxwriter. Once: the
# result lies in a cache outside the source tree, in a folder named after everything it was built from (the
# source packages' versions, the compiler's, this script and its patches), so that a change of any of them
# builds a new one. Prints the folder on its last line.
#
#   scripts/windows/toolchain.sh            build when missing, print the folder
#   TAV_WINDOWS_CACHE=/some/dir ...          where the toolchains go (default ~/.cache/letavelune)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
cache_root=${TAV_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/letavelune}
jobs=${JOBS:-$(nproc)}
sources=(qt6-base sqlite3 libzip libharu libxlsxwriter)

say() { printf 'toolchain: %s\n' "$*" >&2; }
die() { say "$*"; exit 1; }
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

# Source packages come from the same archive as the system's packages: a deb-src entry beside each deb one.
ensure_deb_src() {
  if apt-get source --print-uris libharu >/dev/null 2>&1; then return; fi
  local target=/etc/apt/sources.list.d/letavelune-deb-src
  local made=0
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    # deb822: every stanza of type deb again as deb-src.
    awk 'BEGIN { RS = ""; ORS = "\n\n" } /(^|\n)Types:([^\n]* )?deb( |\n|$)/ {
           sub(/Types:[^\n]*/, "Types: deb-src"); print }' /etc/apt/sources.list.d/debian.sources |
      as_root tee "$target.sources" >/dev/null
    made=1
  fi
  if [ -f /etc/apt/sources.list ] && grep -q '^deb ' /etc/apt/sources.list; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | as_root tee "$target.list" >/dev/null
    made=1
  fi
  [ "$made" -eq 1 ] || die "no Debian entry found in /etc/apt to derive a deb-src entry from"
  say "source entries added beside the system's Debian entries; updating the package lists"
  as_root apt-get update -qq
}

# The .dsc file that apt would fetch for a source package: its name carries the version.
dsc_of() {
  apt-get source --print-uris "$1" 2>/dev/null | awk '$2 ~ /\.dsc$/ { print $2; exit }'
}

toolchain_key() {
  {
    for p in "${sources[@]}"; do dsc_of "$p"; done
    x86_64-w64-mingw32-g++-posix -dumpfullversion
    dpkg-query -W -f='${Package} ${Version}\n' mingw-w64-x86-64-dev libz-mingw-w64-dev qt6-base-dev nlohmann-json3-dev
    cat "$0" "$here"/patches/*.patch "$here"/../../cmake/mingw-w64-x86_64.cmake
  } | sha256sum | cut -c1-16
}

# Fetches a source package into `downloads` and unpacks it into `dir`. dpkg-source checks every part against
# the .dsc and applies Debian's patches; when the Debian part cannot be fetched (it happens), the original
# tarball is unpacked alone after its checksum is checked against the .dsc.
unpack_source() {
  local package=$1 dir=$2 downloads=$3
  local dsc
  dsc=$(dsc_of "$package")
  [ -n "$dsc" ] || die "the source package $package is not known to apt"
  (cd "$downloads" && apt-get source --download-only -qq "$package" >/dev/null 2>&1) || true
  [ -f "$downloads/$dsc" ] || die "$dsc could not be fetched"
  rm -rf "$dir"
  if (cd "$downloads" && dpkg-source --no-check -x "$dsc" "$dir" >/dev/null 2>&1) && [ -d "$dir" ]; then
    # --no-check skips the signature (no keyring of uploaders here), not the checksums.
    return
  fi
  local orig
  orig=$(awk '/^Checksums-Sha256:/ { on = 1; next } /^[^ ]/ { on = 0 } on && $3 ~ /\.orig\.tar\./ { print $1 "  " $3 }' \
         "$downloads/$dsc")
  [ -n "$orig" ] || die "$dsc names no original tarball"
  (cd "$downloads" && echo "$orig" | sha256sum -c --quiet -) || die "the original tarball of $package does not match $dsc"
  say "$package: Debian's part could not be fetched; building from the original tarball alone"
  mkdir -p "$dir"
  tar -xf "$downloads/${orig##* }" -C "$dir" --strip-components=1
}

toolchain_file=$(cd "$here/../../cmake" && pwd)/mingw-w64-x86_64.cmake

cmake_library() {
  local name=$1 src=$2 prefix=$3 log=$4
  shift 4
  local build=$work/build-$name
  rm -rf "$build"
  cmake -S "$src" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain_file" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include \
    -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a "$@" >"$log" 2>&1
  cmake --build "$build" -j "$jobs" >>"$log" 2>&1
  cmake --install "$build" >>"$log" 2>&1
  rm -rf "$build"
}

# Qt's features the program does without: fewer files to build, fewer bytes to install.
qt_configure_options=(
  -release -shared -optimize-size -nomake tests -nomake examples
  -no-dbus -no-icu -no-opengl -no-feature-vulkan -no-feature-sql -no-feature-xml
  -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre -qt-doubleconversion
  -schannel -no-openssl
  # Debian's source has no wintab headers.
  -no-feature-tabletevent
  # Keeps Direct2D, which DirectWrite's font sources need, without its platform plug-in.
  -no-feature-direct2d1_1
  -no-feature-tuiotouch -no-feature-graphicsview -no-feature-mdiarea -no-feature-dockwidget
  -no-feature-colordialog -no-feature-fontdialog -no-feature-fontcombobox -no-feature-wizard
  -no-feature-undoview -no-feature-dial -no-feature-lcdnumber -no-feature-columnview
  -no-feature-keysequenceedit -no-feature-commandlinkbutton -no-feature-syntaxhighlighter
  -no-feature-splashscreen -no-feature-datawidgetmapper -no-feature-errormessage -no-feature-toolbox
  -no-feature-scroller -no-feature-textodfwriter -no-feature-textmarkdownreader
  -no-feature-textmarkdownwriter -no-feature-movie -no-feature-imageformat_ppm -no-feature-imageformat_xbm
)

build_qt() {
  local src=$1 prefix=$2 log=$3
  local build=$work/build-qt
  local host_cmake
  host_cmake=$(dirname "$(dirname "$(dpkg -L qt6-base-dev | grep -m1 '/cmake/Qt6/Qt6Config.cmake$')")")
  [ -d "$host_cmake" ] || die "the host Qt's CMake folder was not found (qt6-base-dev)"
  rm -rf "$build" && mkdir -p "$build"
  (cd "$build" && "$src/configure" -prefix "$prefix" -xplatform win32-g++ -qt-host-path /usr \
      "${qt_configure_options[@]}" -- -DCMAKE_TOOLCHAIN_FILE="$toolchain_file" \
      -DQT_HOST_PATH_CMAKE_DIR="$host_cmake") >"$log" 2>&1
  cmake --build "$build" --parallel "$jobs" >>"$log" 2>&1
  cmake --install "$build" >>"$log" 2>&1
  rm -rf "$build"
}

# SQLite's single-file form, made from Debian's source with its own tools; the program's build compiles it.
build_sqlite_amalgamation() {
  local src=$1 out=$2 log=$3
  local build=$work/build-sqlite
  rm -rf "$build" && mkdir -p "$build" "$out"
  (cd "$build" && "$src/configure" --disable-tcl && make -j "$jobs" sqlite3.c sqlite3.h) >"$log" 2>&1
  cp "$build/sqlite3.c" "$build/sqlite3.h" "$out/"
  rm -rf "$build"
}

step() {
  local name=$1
  shift
  if [ -f "$work/done-$name" ]; then return; fi
  local start=$SECONDS
  say "$name..."
  if ! "$@"; then
    say "$name failed; the end of its log ($work/$name.log):"
    tail -n 40 "$work/$name.log" >&2 || true
    exit 1
  fi
  touch "$work/done-$name"
  say "$name: $((SECONDS - start)) s"
}

main() {
  ensure_deb_src
  local key
  key=$(toolchain_key)
  local prefix=$cache_root/windows-toolchain-$key
  if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    return
  fi
  work=$cache_root/work-$key
  mkdir -p "$work/downloads" "$prefix"
  local total=$SECONDS
  say "building the Windows toolchain into $prefix"

  for p in "${sources[@]}"; do
    step "unpack-$p" unpack_source "$p" "$work/src-$p" "$work/downloads"
  done
  step patch-libxlsxwriter bash -c "cd '$work/src-libxlsxwriter' &&
    patch -p1 --forward < '$here/patches/libxlsxwriter-utf8-paths.patch' > '$work/patch-libxlsxwriter.log' 2>&1"

  step sqlite build_sqlite_amalgamation "$work/src-sqlite3" "$prefix/sqlite" "$work/sqlite.log"
  step libzip cmake_library libzip "$work/src-libzip" "$prefix" "$work/libzip.log" \
    -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_GNUTLS=OFF -DENABLE_OPENSSL=OFF \
    -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF -DENABLE_WINDOWS_CRYPTO=ON -DBUILD_TOOLS=OFF \
    -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF
  # The program hands libharu pictures as raw pixels: no libpng.
  step libharu cmake_library libharu "$work/src-libharu" "$prefix/libharu" "$work/libharu.log" \
    -DLIBHPDF_STATIC=NO -DLIBHPDF_SHARED=YES -DCMAKE_DISABLE_FIND_PACKAGE_PNG=ON
  step libxlsxwriter cmake_library libxlsxwriter "$work/src-libxlsxwriter" "$prefix" "$work/libxlsxwriter.log" \
    -DBUILD_SHARED_LIBS=ON
  step qt build_qt "$work/src-qt6-base" "$prefix/qt" "$work/qt.log"

  # libharu installs its documentation and bindings beside the library: only the library is kept.
  mkdir -p "$prefix/bin" "$prefix/lib" "$prefix/include"
  cp "$prefix"/libharu/bin/*.dll "$prefix/bin/"
  cp "$prefix"/libharu/lib/*.dll.a "$prefix/lib/"
  cp "$prefix"/libharu/include/*.h "$prefix/include/"
  rm -rf "$prefix/libharu"
  # Headers only, the same on every system.
  cp -r "$(dirname "$(dpkg -L nlohmann-json3-dev | grep -m1 '/nlohmann/json.hpp$')")" "$prefix/include/"

  touch "$prefix/.complete"
  rm -rf "$work"
  say "done in $((SECONDS - total)) s ($(du -sh "$prefix" | cut -f1))"
  echo "$prefix"
}

main "$@"
