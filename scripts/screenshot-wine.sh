#!/usr/bin/env bash
# Makes docs/screenshot-wine.png: runs the demonstration built for Windows
# under Wine, with Qt's Windows platform plugin, on its own Xvfb and in a Wine
# prefix of its own, in a small folder of sounds on drive C:, types the start
# of a name and captures the window with ImageMagick.
# With the picker (seekpane-pick.exe) it shows the desktop look instead, into
# docs/screenshot-wine-desktop.png.
# Usage: screenshot-wine.sh [SEEKPANE-DEMO.EXE | SEEKPANE-PICK.EXE]   (default build-windows-qt/)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
demo="$(realpath "${1:-$here/build-windows-qt/seekpane-demo.exe}")"
shot=screenshot-wine.png
arguments=()
if [ "$(basename "$demo")" = seekpane-pick.exe ]; then
  shot=screenshot-wine-desktop.png
  arguments=(open)
fi
bash "$here/scripts/install-missing.sh" imagemagick xvfb xdotool wine wine64 fonts-wine

work=$(mktemp -d "${TMPDIR:-/tmp}/seekpane-wine-shot.XXXXXX")
xvfb_pid=""
cleanup() {
  set +e
  timeout 30 wineserver -k >/dev/null 2>&1
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

export WINEPREFIX="$work/wine" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset QT_QPA_PLATFORM WAYLAND_DISPLAY DISPLAY
# Qt's Windows platform with its own FreeType glyphs: through Wine's
# DirectWrite and GDI, line edits draw no text (the list and buttons do).
export WINEQT_QPA_PLATFORM="windows:fontengine=freetype"
timeout 180 wineboot -i </dev/null >/dev/null 2>&1
timeout 60 wineserver -w

# C:\Sounds reads well in the path box.
folder="$WINEPREFIX/drive_c/Sounds"
# shellcheck source=scripts/sound-folder.sh
. "$here/scripts/sound-folder.sh"
make_sound_folder "$folder"

# shellcheck source=scripts/screenshot-display.sh
. "$here/scripts/screenshot-display.sh"
start_screenshot_display "$work"

(cd "$folder" && exec timeout 90 wine "$demo" "${arguments[@]}" </dev/null >/dev/null 2>&1) &
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Open\.\.\.$' | head -n1)
[ -n "$window" ] || { echo "screenshot-wine: no Open... window within 60 s" >&2; exit 1; }
# The listing's progress shows in the title; the picture waits for its end.
sleep 2
# A click in the name box makes the window active, as a person's would; with
# no window manager, focus alone leaves it inactive, its selection grey.
timeout 10 xdotool mousemove --window "$window" 300 315 click 1
timeout 10 xdotool type --delay 80 "in"
sleep 1
mkdir -p "$here/docs"
import -window "$window" "$here/docs/$shot"
timeout 10 xdotool key Escape
echo "wrote docs/$shot"
