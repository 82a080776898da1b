#!/usr/bin/env bash
# Runs the Windows host's checks under wine, headless (wine's null display driver), in a prefix of the build's own.
#   run_under_wine.sh prepare PREFIX
#   run_under_wine.sh check PREFIX BIN_DIR SCENARIO
# Exit code 77 (skipped) only when wine cannot start at all.
set -u
mode=$1
export WINEPREFIX=$2
export WINEDEBUG=-all
# No .NET or browser engine: nothing here needs them, and their installers would ask.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

wine=$(command -v wine64 || true)
[ -z "$wine" ] && [ -x /usr/lib/wine/wine64 ] && wine=/usr/lib/wine/wine64
if [ -z "$wine" ]; then
  echo "SKIPPED: wine is not installed (scripts/bootstrap.sh installs wine64)"
  exit 77
fi

ready="$WINEPREFIX/.tavelune-ready"
case "$mode" in
  prepare)
    [ -f "$ready" ] && exit 0
    rm -rf "$WINEPREFIX"
    mkdir -p "$(dirname "$WINEPREFIX")"
    if ! "$wine" wineboot --init >"$WINEPREFIX.log" 2>&1 ||
       ! "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >>"$WINEPREFIX.log" 2>&1; then
      echo "SKIPPED: wine cannot start here; its output:"
      cat "$WINEPREFIX.log"
      exit 77
    fi
    # Let the server save the registry and end, so that the next start picks the null driver up everywhere.
    server="$(dirname "$wine")/wineserver"
    [ -x "$server" ] || server=$(command -v wineserver || echo true)
    "$server" -w
    touch "$ready"
    ;;
  check)
    if [ ! -f "$ready" ]; then
      echo "SKIPPED: wine cannot start here (see host_wine_prefix)"
      exit 77
    fi
    cd "$3" && exec "$wine" host_check.exe "$4"
    ;;
esac
