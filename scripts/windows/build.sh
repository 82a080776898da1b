#!/usr/bin/env bash
# `make windows`: the Windows program, from a fresh Debian 12 machine to its setup program.
#   1. the packages it needs (scripts/bootstrap.sh windows) and the Windows toolchain (toolchain.sh, cached);
#   2. the program and its tests, cross-built in build-windows/ (the icon drawn by the Linux build's tool);
#   3. the tests run by ctest under wine;
#   4. the portable folder and the setup program (package.sh);
#   5. the setup program tried in a fresh wine prefix on an X server (tests/windows/installed_check.sh).
# Each step prints its time. WINDOWS_BUILD_DIR and JOBS change where and how wide it builds.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
build=${WINDOWS_BUILD_DIR:-build-windows}
linux_build=${BUILD_DIR:-build}
jobs=${JOBS:-$(nproc)}
export JOBS=$jobs

started=$SECONDS
timed() {
  local what=$1
  shift
  local start=$SECONDS
  echo "== $what"
  "$@"
  echo "== $what: $((SECONDS - start)) s"
}

timed "packages" bash scripts/bootstrap.sh windows

# A seed (TAV_WINDOWS_SEED: a folder of windows-toolchain-<key>.tar.xz and their SHA256SUMS) is a toolchain that
# toolchain.sh built elsewhere: it stands in for the hour of building on a small machine. It is unpacked into the
# cache when its checksum holds and its folder is not there yet; toolchain.sh then finds it complete when the key
# it computes is the seed's (the same sources, compiler, script and patches), and builds as usual otherwise, after
# which the unpacked seed is of no use and goes. Unpacking one takes a second or two.
cache_root=${TAV_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/letavelune}
seeded=()
plant_seeds() {
  local seed_dir=$1 tarball name key target staging
  if [ ! -d "$seed_dir" ]; then
    echo "seed: no folder $seed_dir"
    return
  fi
  for tarball in "$seed_dir"/windows-toolchain-*.tar.xz; do
    [ -f "$tarball" ] || continue
    name=$(basename "$tarball")
    key=${name#windows-toolchain-}
    key=${key%.tar.xz}
    target=$cache_root/windows-toolchain-$key
    [ -f "$target/.complete" ] && continue
    if ! (cd "$seed_dir" && grep -E "^[0-9a-f]{64} [ *]$name\$" SHA256SUMS | sha256sum -c --quiet --strict - >/dev/null 2>&1); then
      echo "seed: $name does not match its checksum in SHA256SUMS: not used"
      continue
    fi
    mkdir -p "$cache_root"
    staging=$(mktemp -d "$cache_root/seed-XXXXXX")
    if tar -xJf "$tarball" -C "$staging" && [ -f "$staging/windows-toolchain-$key/.complete" ]; then
      rm -rf "$target"
      mv "$staging/windows-toolchain-$key" "$target"
      seeded+=("$key")
    else
      echo "seed: $name does not hold a complete toolchain: not used"
    fi
    rm -rf "$staging"
  done
}
# toolchain.sh reads the source packages' versions through deb-src entries, which it derives from the usual Debian
# entry files only. A system whose entries lie elsewhere (mmdebstrap writes sources.list.d/0000debian.sources) gets
# them here, from every entry file, so that toolchain.sh, whose text is part of its key, stays as it is.
add_source_entries() {
  if apt-get source --print-uris libharu >/dev/null 2>&1; then return; fi
  local target=/etc/apt/sources.list.d/letavelune-deb-src f stanzas="" lines=""
  local as_root=()
  if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$target.sources" ] || continue
    stanzas+=$(awk 'BEGIN { RS = ""; ORS = "\n\n" } /(^|\n)Types:([^\n]* )?deb( |\n|$)/ {
                      sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f")$'\n\n'
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && [ "$f" != "$target.list" ] || continue
    lines+=$(sed -n 's/^deb /deb-src /p' "$f")$'\n'
  done
  if [ -z "${stanzas//[[:space:]]/}" ] && [ -z "${lines//[[:space:]]/}" ]; then
    echo "toolchain: no Debian entry found in /etc/apt to derive a deb-src entry from" >&2
    exit 1
  fi
  if [ -n "${stanzas//[[:space:]]/}" ]; then printf '%s' "$stanzas" | "${as_root[@]}" tee "$target.sources" >/dev/null; fi
  if [ -n "${lines//[[:space:]]/}" ]; then printf '%s' "$lines" | "${as_root[@]}" tee "$target.list" >/dev/null; fi
  echo "toolchain: source entries added beside the system's entries; updating the package lists"
  "${as_root[@]}" apt-get update -qq
}

echo "== Windows toolchain"
step_start=$SECONDS
add_source_entries
if [ -n "${TAV_WINDOWS_SEED:-}" ]; then plant_seeds "$TAV_WINDOWS_SEED"; fi
toolchain=$(bash scripts/windows/toolchain.sh | tail -n 1)
for key in "${seeded[@]}"; do
  if [ "$toolchain" = "$cache_root/windows-toolchain-$key" ]; then
    echo "seed: the toolchain $key comes from the seed"
  else
    echo "seed: the seed's key $key is not this toolchain's ($(basename "$toolchain")): built from the sources"
    rm -rf "${cache_root:?}/windows-toolchain-$key"
  fi
done
echo "== Windows toolchain: $((SECONDS - step_start)) s ($toolchain)"

# The icon comes from the Linux build's own tool, which draws it from the application's mark; the installed check
# writes its school of 2,000 pupils with the Linux build's seeding tool.
linux_tools() {
  if [ ! -f "$linux_build/build.ninja" ]; then
    compilers=()
    if command -v clang++ >/dev/null; then compilers=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++); fi
    cmake -S . -B "$linux_build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAV_BUILD_TESTS=ON "${compilers[@]}" >/dev/null
  fi
  cmake --build "$linux_build" -j "$jobs" --target orbanel_icon tav_seed_school >/dev/null
}
timed "Linux tools" linux_tools

# Optimised as Debian builds its own packages (-O2 rather than CMake's -O3): the same program for the school, and a
# fifth less of the compiler's time.
configure() {
  cmake -S . -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DTAV_WINDOWS_TOOLCHAIN="$toolchain" \
    -DTAV_ICON_FILE="$root/$linux_build/host/orbanel.ico" \
    -DTAV_BUILD_TESTS=ON >"$build.configure.log" 2>&1 || { tail -n 40 "$build.configure.log"; return 1; }
}
timed "configure" configure
timed "build" cmake --build "$build" -j "$jobs"
timed "tests under wine" ctest --test-dir "$build" --output-on-failure -j "$jobs"
timed "package" bash scripts/windows/package.sh "$build"
timed "installed program under wine" bash tests/windows/installed_check.sh "$build"
echo "== make windows: $((SECONDS - started)) s"
