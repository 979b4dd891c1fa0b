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

# shellcheck source=scripts/screenshot-display.sh
. "$here/scripts/screenshot-display.sh"
start_screenshot_display "$work"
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
