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

# The demonstration lists WAVE sounds and bitmaps by their first bytes, so the
# text file and the MP3 stay out of the list.
folder="$shown/Sounds"
mkdir -p "$folder"/{Archive,Field\ recordings,Loops,Voice\ memos}
wave() { { printf 'RIFF\x24\x08\x00\x00WAVEfmt \x10\x00\x00\x00'; head -c 64 /dev/zero; } >"$folder/$1"; }
wave "birdsong at dawn.wav"
wave "drum loop 120 bpm.wav"
wave "interview.wav"
wave "kettle.wav"
wave "rain on the roof.wav"
{ printf 'BM\x46\x00\x00\x00'; head -c 64 /dev/zero; } >"$folder/cover.bmp"
printf 'Notes on the recordings\n' >"$folder/notes.txt"
printf 'ID3\x03\x00' >"$folder/podcast.mp3"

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
