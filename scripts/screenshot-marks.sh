#!/usr/bin/env bash
# Makes docs/screenshot-marks.png: builds the project, runs seekpane-pick in
# the desktop look on its own Xvfb, in a home of its own whose Downloads
# folder holds a Windows program named invoice.pdf, a script named
# photo.jpg, a PNG named banner.gif beside honest files, waits for their
# verdicts, selects a picture for the preview, rests the pointer on the
# program's row and captures the window with ImageMagick.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/setup.sh" imagemagick fonts-dejavu-core

# shellcheck source=scripts/screenshot-display.sh
. "$here/scripts/screenshot-display.sh"
prepare_screenshot_home

mkdir -p "$home"/{Desktop,Documents,Downloads,Pictures,.config,.cache}
printf 'XDG_DOWNLOAD_DIR="$HOME/Downloads"\n' >"$home/.config/user-dirs.dirs"
downloads="$home/Downloads"
{ printf 'MZ'; head -c 58 /dev/zero; printf '\x40\x00\x00\x00PE\x00\x00'; head -c 64 /dev/zero; } \
  >"$downloads/invoice.pdf"
printf '#!/bin/sh\necho gotcha\n' >"$downloads/photo.jpg"
convert -size 640x360 gradient:'#3465a4-#73d216' "$downloads/holiday.png"
cp "$downloads/holiday.png" "$downloads/banner.gif"
printf '%%PDF-1.4\n%%\xe2\xe3\xcf\xd3\n' >"$downloads/statement.pdf"
printf 'Flight on Tuesday, 9:40\n' >"$downloads/notes.txt"

start_screenshot_display "$work"
export XDG_RUNTIME_DIR="$work" HOME="$home" XDG_CONFIG_HOME="$home/.config"

(cd "$home" && exec timeout 60 env -u QT_QPA_PLATFORM "$here/build/seekpane-pick" open \
  --start "$downloads/") &
picker=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Open\.\.\.$' | head -n1)
timeout 10 xdotool windowfocus --sync "$window"
timeout 10 xdotool type --delay 80 "holiday.png"
sleep 1
# The pointer rests on invoice.pdf's row, whose tooltip says why it is marked;
# the tooltip is a window of its own, so the screen is captured where the
# dialogue stands.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --window "$window" 240 124
sleep 2
mkdir -p "$here/docs"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$here/docs/screenshot-marks.png"
timeout 10 xdotool key Escape
wait "$picker" || true
echo "wrote docs/screenshot-marks.png"
