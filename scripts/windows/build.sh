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
echo "== Windows toolchain"
step_start=$SECONDS
toolchain=$(bash scripts/windows/toolchain.sh | tail -n 1)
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

configure() {
  cmake -S . -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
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
