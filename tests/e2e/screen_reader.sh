#!/usr/bin/env bash
# Runs screen_reader.py, a real AT-SPI client, against seekpane-pick on an X
# server, a session bus and an accessibility bus of the test's own. Skips
# (exit 77) where Xvfb, the AT-SPI bus launcher, xdotool or pyatspi are
# missing. Usage: screen_reader.sh PATH-OF-SEEKPANE-PICK
set -euo pipefail

picker=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
launcher=/usr/libexec/at-spi-bus-launcher
skip() {
  echo "SKIP: $*; bash scripts/setup.sh installs it" >&2
  exit 77
}
for tool in Xvfb xdotool dbus-daemon; do
  command -v "$tool" >/dev/null || skip "$tool is missing"
done
[ -x "$launcher" ] || skip "at-spi2-core is missing"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi is missing"

work=$(mktemp -d)
pids=()
cleanup() {
  set +e
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 200); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
[ -s "$work/display" ] || { echo "FAIL: Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
dbus-daemon --session --nofork --print-address=4 4>"$work/bus" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 200); do
  [ -s "$work/bus" ] && break
  sleep 0.05
done
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
export DBUS_SESSION_BUS_ADDRESS
# The launcher owns org.a11y.Bus on the session bus and starts the
# accessibility bus with its registry, as a desktop session does.
"$launcher" --launch-immediately >/dev/null 2>&1 &
pids+=($!)
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0
unset QT_QPA_PLATFORM LC_ALL LC_MESSAGES LANGUAGE
export LANG=C.UTF-8

/usr/bin/python3 "$here/screen_reader.py" "$picker" "$work"
