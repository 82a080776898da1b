#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need; `bootstrap.sh windows` also those
# that build the Windows program, package it and try it under wine (make windows).
# Quick when everything is already there: dpkg is asked first, apt only when something is missing.
set -euo pipefail

packages=(
  build-essential clang cmake ninja-build ccache pkg-config mold
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev
  libsqlite3-dev libhpdf-dev libxlsxwriter-dev libzip-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  poppler-utils fonts-dejavu-core fonts-noto-color-emoji
  # Printed pages draw Helvetica's metrics with a face of the same widths.
  fonts-liberation2
  # The start-up benchmark shows the program on an X server of its own.
  xvfb
  # The Windows host: cross-compiled, then checked under wine (headless, without recommends).
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64
)
if [ "${1:-}" = "windows" ]; then
  packages+=(
    # Debian's sources of Qt and the libraries, unpacked and built for Windows; zlib comes built.
    dpkg-dev tcl libz-mingw-w64-dev
    # The setup program, and the installed program tried under wine on an X server, printing to a PDF printer.
    nsis xvfb xdotool x11-utils imagemagick cups cups-client cups-bsd cups-pdf sqlite3
  )
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "bootstrap: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
