#!/usr/bin/env bash
# Runs the Windows host's checks under wine, headless (wine's null display driver), in a prefix of the build's own.
#   run_under_wine.sh prepare PREFIX
#   run_under_wine.sh check PREFIX BIN_DIR SCENARIO
# Exit code 77 (skipped) only when wine cannot start at all.
set -u
mode=$1
export WINEPREFIX=$2
. "$(dirname "$0")/../windows/headless_wine.sh"
if [ -z "$wine" ]; then
  echo "SKIPPED: wine is not installed (scripts/bootstrap.sh installs wine64)"
  exit 77
fi

ready="$WINEPREFIX/$prefix_ready"
case "$mode" in
  prepare)
    if ! prepare_headless_prefix; then
      echo "SKIPPED: wine cannot start here; its output:"
      cat "$WINEPREFIX.log"
      exit 77
    fi
    ;;
  check)
    if [ ! -f "$ready" ]; then
      echo "SKIPPED: wine cannot start here (see host_wine_prefix)"
      exit 77
    fi
    cd "$3" && exec "$wine" host_check.exe "$4"
    ;;
esac
