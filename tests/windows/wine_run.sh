#!/usr/bin/env bash
# Runs the Windows build's test programs under wine, headless (wine's null display driver; the widget tests
# draw offscreen), in the build's own wine prefix beside the programs' folder: bin/../wine-prefix.
#   wine_run.sh --prepare PREFIX      makes the prefix once (ctest's first test)
#   wine_run.sh PROGRAM.exe ARGS...   runs a program (ctest's crossing emulator)
set -u
. "$(dirname "$0")/headless_wine.sh"
if [ -z "$wine" ]; then
  echo "wine64 is missing: scripts/bootstrap.sh windows installs it" >&2
  exit 1
fi

if [ "${1:-}" = "--prepare" ]; then
  export WINEPREFIX=$2
  if ! prepare_headless_prefix; then
    echo "wine cannot start here; its output:"
    cat "$WINEPREFIX.log"
    exit 1
  fi
  exit 0
fi

program=$1
shift
export WINEPREFIX
WINEPREFIX="$(cd "$(dirname "$program")/.." && pwd)/wine-prefix"
if [ ! -f "$WINEPREFIX/$prefix_ready" ]; then
  echo "the wine prefix $WINEPREFIX is not ready (the test wine_prefix makes it)" >&2
  exit 1
fi
# The program's output goes through a file: the wine server and the helper processes it starts along the way
# (services, explorer) outlive the program and keep what they inherited open, and ctest would wait for a pipe
# they hold until its timeout.
# Stopped (ctest's timeout), it still shows what the program wrote so far.
output=$(mktemp)
trap 'rm -f "$output"' EXIT
trap 'kill "$child" 2>/dev/null; cat "$output"; exit 143' TERM INT
"$wine" "$program" "$@" >"$output" 2>&1 </dev/null &
child=$!
wait "$child"
code=$?
cat "$output"
exit $code
