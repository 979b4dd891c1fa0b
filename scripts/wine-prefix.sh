# Sourced by the Windows test scripts: start_wine_prefix makes a Wine prefix of
# its own in a temporary folder, with a drive M: that is listed but never
# readable, and removes it (its wineserver stopped) when the script exits.

stop_wine_prefix() {
  [ -n "${WINEPREFIX:-}" ] || return 0
  timeout 30 wineserver -k >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
}

start_wine_prefix() {
  local started=$SECONDS
  WINEPREFIX="$(mktemp -d "${TMPDIR:-/tmp}/seekpane-wine.XXXXXX")"
  trap stop_wine_prefix EXIT
  # No display, no Mono or Gecko installers, no debug output: Wine asks nothing.
  export WINEPREFIX WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  unset DISPLAY WAYLAND_DISPLAY
  timeout 180 wineboot -i </dev/null >/dev/null 2>&1
  # The drive letters are read again when the prefix's server next starts.
  timeout 60 wineserver -w
  ln -s "$WINEPREFIX/no-such-media" "$WINEPREFIX/dosdevices/m:"
  export SEEKPANE_UNREADABLE_DRIVE=M
  # One server and one set of Wine's services for all the programs run. The
  # services start with the first program and inherit its standard streams:
  # started here on /dev/null, they hold no test's output open after it ends.
  wineserver -p
  timeout 60 wine cmd /c exit </dev/null >/dev/null 2>&1
  echo "Wine prefix made in $((SECONDS - started)) s"
}
