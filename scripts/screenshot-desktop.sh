#!/usr/bin/env bash
# Makes docs/screenshot-desktop.png: builds the project, runs seekpane-pick in
# the desktop look on its own Xvfb, in a home of its own whose Music folder
# holds sounds, pictures and notes, lists WAVE sounds by their content,
# types the start of a name and captures the window with ImageMagick.
# With --newest-first it makes docs/screenshot-newest.png instead: the sounds
# of different days, sorted by Modified, newest first.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
picture=screenshot-desktop.png
sort_options=()
if [ "${1:-}" = --newest-first ]; then
  picture=screenshot-newest.png
  sort_options=(--sort date)
fi
bash "$here/scripts/setup.sh" imagemagick fonts-dejavu-core

# shellcheck source=scripts/screenshot-display.sh
. "$here/scripts/screenshot-display.sh"
prepare_screenshot_home

# shellcheck source=scripts/sound-folder.sh
. "$here/scripts/sound-folder.sh"
mkdir -p "$home"/{Desktop,Documents,Downloads,Pictures,.config,.cache}
make_sound_folder "$home/Music"
if [ "$picture" = screenshot-newest.png ]; then
  age=0
  for name in "kettle.wav" "interview.wav" "rain on the roof.wav" "birdsong at dawn.wav" \
    "drum loop 120 bpm.wav" "cover.bmp"; do
    touch -d "-$((age * 29 + 1)) hours" "$home/Music/$name"
    age=$((age + 1))
  done
fi
printf 'XDG_MUSIC_DIR="$HOME/Music"\n' >"$home/.config/user-dirs.dirs"

start_screenshot_display "$work"
export XDG_RUNTIME_DIR="$work" HOME="$home" XDG_CONFIG_HOME="$home/.config"

(cd "$home" && exec timeout 60 env -u QT_QPA_PLATFORM "$here/build/seekpane-pick" open \
  --type wav "${sort_options[@]}" --start "$home/Music/") &
picker=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Open\.\.\.$' | head -n1)
timeout 10 xdotool windowfocus --sync "$window"
timeout 10 xdotool type --delay 80 "ke"
sleep 0.5
mkdir -p "$here/docs"
import -window "$window" "$here/docs/$picture"
timeout 10 xdotool key Escape
wait "$picker" || true
echo "wrote docs/$picture"
