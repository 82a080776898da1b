# Sourced by the scripts that run Windows programs under wine without a display (wine's null driver): the
# environment, the wine and wineserver programs found (`wine` empty when wine is missing), and the making of a
# prefix once.
export WINEDEBUG=-all
# No .NET or browser engine: nothing here needs them, and their installers would ask.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

wine=$(command -v wine64 || true)
[ -z "$wine" ] && [ -x /usr/lib/wine/wine64 ] && wine=/usr/lib/wine/wine64
server="$(dirname "${wine:-/usr/lib/wine/wine64}")/wineserver"
[ -x "$server" ] || server=$(command -v wineserver || echo true)

# The file that marks a prefix made ready by prepare_headless_prefix (renamed when what it sets changes).
prefix_ready=.tavelune-ready-2

# A program that crashes in the prefix $WINEPREFIX ends at once, its backtrace on its error output: wine's crash
# dialog would otherwise wait for a click that nobody gives, and the run would look like a hang.
no_crash_dialog() {
  "$wine" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f
}

# Makes the prefix $WINEPREFIX with the null display driver, once (a file in it marks it ready). Fails, with wine's
# output in $WINEPREFIX.log, when wine cannot start.
prepare_headless_prefix() {
  [ -f "$WINEPREFIX/$prefix_ready" ] && return 0
  rm -rf "$WINEPREFIX"
  mkdir -p "$(dirname "$WINEPREFIX")"
  "$wine" wineboot --init >"$WINEPREFIX.log" 2>&1 &&
    "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >>"$WINEPREFIX.log" 2>&1 &&
    no_crash_dialog >>"$WINEPREFIX.log" 2>&1 || return 1
  # Let the server save the registry and end, so that every later start picks the settings up.
  "$server" -w
  touch "$WINEPREFIX/$prefix_ready"
}
