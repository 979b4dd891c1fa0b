#!/usr/bin/env bash
# Makes docs/screenshot.png: builds the project, runs the demonstration on its
# own Xvfb in a small folder of sounds and pictures, types the start of a name
# and captures the window with ImageMagick.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/setup.sh" imagemagick fonts-dejavu-core

work=$(mktemp -d)
# A short fixed folder, so the path box reads well in the picture.
shown=/tmp/seekpane-screenshot
rm -rf "$shown"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work" "$shown"
}
trap cleanup EXIT

folder="$shown/Sounds"
# shellcheck source=scripts/sound-folder.sh
. "$here/scripts/sound-folder.sh"
make_sound_folder "$folder"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 200); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
export XDG_RUNTIME_DIR="$work"

(cd "$folder" && exec timeout 60 env -u QT_QPA_PLATFORM "$here/build/seekpane-demo") &
demo=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Open\.\.\.$' | head -n1)
timeout 10 xdotool windowfocus --sync "$window"
timeout 10 xdotool type --delay 80 "in"
sleep 0.5
mkdir -p "$here/docs"
import -window "$window" "$here/docs/screenshot.png"
timeout 10 xdotool key Escape
wait "$demo" || true
echo "wrote docs/screenshot.png"
