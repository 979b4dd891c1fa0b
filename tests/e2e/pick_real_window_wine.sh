#!/usr/bin/env bash
# Drives seekpane-pick.exe under Wine on a real X server, with Qt's Windows
# platform plugin, as a person would: it waits for each window by its title,
# focuses it, types keys with xdotool, and checks the bytes the picker prints
# and its exit status. Starts its own Xvfb and its own Wine prefix, both gone
# afterwards, whatever failed. Usage: pick_real_window_wine.sh SEEKPANE-PICK.EXE
set -euo pipefail

picker=$(realpath "$1")
for tool in Xvfb xdotool wine wineboot wineserver timeout cmp od; do
  if ! command -v "$tool" >/dev/null; then
    echo "FAIL: $tool is missing; the Windows tests install it" >&2
    exit 1
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/seekpane-wine-window.XXXXXX")
fixture="$work/fixture"
xvfb_pid=""
picker_job=""
wine_started=""
failures=0
cleanup() {
  set +e
  [ -n "$picker_job" ] && kill "$picker_job" 2>/dev/null
  [ -n "$wine_started" ] && timeout 30 wineserver -k >/dev/null 2>&1
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# No Mono or Gecko installers, no debug output: Wine asks nothing. Qt's
# variables reach a Windows program only as WINEQT_*; none is given, so Qt
# takes its Windows platform plugin.
export WINEPREFIX="$work/wine" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset QT_QPA_PLATFORM WINEQT_QPA_PLATFORM WAYLAND_DISPLAY DISPLAY

make_prefix() {
  local started=$SECONDS
  wine_started=yes
  timeout 180 wineboot -i </dev/null >/dev/null 2>&1 || fail "wineboot did not make the prefix"
  timeout 60 wineserver -w || fail "the prefix's wineserver did not end"
  echo "Wine prefix made in $((SECONDS - started)) s"
}

# Xvfb picks a free display number itself and writes it once it accepts clients.
start_x_server() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 200); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    sleep 0.05
  done
  [ -s "$work/display" ] || fail "Xvfb gave no display number within 10 s"
  DISPLAY=":$(head -n1 "$work/display")"
  export DISPLAY
}

make_fixture() {
  mkdir -p "$fixture/music" "$fixture/notes" "$work/Größe-Ωμέγα"
  printf 'hello\n' >"$fixture/alpha.txt"
  printf 'keep me\n' >"$fixture/existing.txt"
  printf 'ünïcödé\n' >"$fixture/naïve-Ωμέγα.txt"
  # A WAVE sound with no sound extension, and a bitmap that claims to be one.
  { printf 'RIFF\x38\x00\x00\x00WAVEfmt \x10\x00\x00\x00'; head -c 40 /dev/zero; } >"$fixture/sound.dat"
  { printf 'BM\x40\x00\x00\x00'; head -c 58 /dev/zero; } >"$fixture/picture.wav"
  # A Word document that its content calls ZIP.
  /usr/bin/python3 "$(dirname "$0")/word_document.py" "$fixture/report.docx"
}

# The fixture as the picker names it: Wine's drive Z: is the root folder.
windows_fixture="Z:${work//\//\\}\\fixture"

# Starts the picker in the fixture folder; its output, errors and exit status
# go to files. It runs under timeout, so a hang fails instead of blocking.
launch() {
  rm -f "$work/out" "$work/err" "$work/status"
  (
    cd "$fixture"
    set +e
    timeout 60 wine "$picker" "$@" </dev/null >"$work/out" 2>"$work/err"
    echo $? >"$work/status"
  ) &
  picker_job=$!
}

# The id of the visible window with exactly this title, once there is one;
# nothing when the picker ended first or none came within 30 s.
window_titled() {
  local pattern window
  pattern="^$(printf '%s' "$1" | sed 's/[].?*+^$[\\]/\\&/g')\$"
  for _ in $(seq 300); do
    window=$(timeout 5 xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n1) || true
    [ -n "$window" ] && break
    [ -s "$work/status" ] && break
    sleep 0.1
  done
  printf '%s' "$window"
}

# Waits for the window titled caption to be ready for keys: its title is the
# caption (not "Listing Files: N%") on five checks in a row, a quarter of a
# second apart, since under Wine the window's process is not a plain sleeper
# to watch; then gives it the keyboard focus.
ready_window() {
  local caption=$1 window steady=0
  window=$(window_titled "$caption") || true
  [ -n "$window" ] || fail "no window titled '$caption' (picker's exit status $(cat "$work/status" 2>/dev/null || echo none)); it said: $(cat "$work/err")"
  for _ in $(seq 120); do
    if [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "$caption" ]; then
      steady=$((steady + 1))
      [ "$steady" -ge 5 ] && break
    else
      steady=0
    fi
    sleep 0.25
  done
  [ "$steady" -ge 5 ] || fail "the '$caption' window never became ready for input"
  timeout 10 xdotool windowfocus --sync "$window" || fail "could not focus '$caption'"
}

keys() { timeout 10 xdotool key --delay 60 "$@"; }
type_text() { timeout 10 xdotool type --delay 60 "$1"; }

# A dialogue left open by a failed run must not stand in for the next run's
# window of the same title.
after_wrong_status() { timeout 30 wineserver -k >/dev/null 2>&1 || true; }
# shellcheck source=tests/e2e/expect_picker.sh
source "$(dirname "$0")/expect_picker.sh"

# Exit status 2, nothing on standard output, and on standard error one line
# that names the program as on POSIX.
expect_refusal() {
  local name=$1 status=0
  shift
  (cd "$fixture" && timeout 60 wine "$picker" "$@" </dev/null >"$work/out" 2>"$work/err") || status=$?
  if [ "$status" -eq 2 ] && [ ! -s "$work/out" ] && [ "$(wc -l <"$work/err")" -eq 1 ] &&
    grep -q '^seekpane-pick: ' "$work/err"; then
    echo "ok   $name: $(cat "$work/err")"
  else
    echo "FAIL $name: exit status $status; stdout $(od -c "$work/out"); stderr $(cat "$work/err")" >&2
    failures=$((failures + 1))
  fi
}

make_prefix
make_fixture
start_x_server
begun=$SECONDS

expect_refusal "an odd pattern" open --pattern 424

# By content the bitmap named .wav is not listed, so typing its start selects
# nothing, Open stays disabled and Enter leaves the window open; Escape then
# cancels.
launch open --type wav
ready_window "Open..."
type_text pic
keys Return
ready_window "Open..."
keys Escape
expect "open --type wav does not list a bitmap named .wav; Escape cancels" 1 ''

launch open --type wav
ready_window "Open..."
type_text so
keys Return
expect "open --type wav lists a WAVE file named .dat" 0 '%s\n' "$windows_fixture\\sound.dat"

launch open --type application/vnd.openxmlformats-officedocument.wordprocessingml.document
ready_window "Open..."
type_text rep
keys Return
expect "open --type of Word documents lists one that its content calls ZIP" 0 '%s\n' \
  "$windows_fixture\\report.docx"

launch save --default-ext txt
ready_window "Save..."
type_text newname
keys Return
expect "save a new name with the default extension" 0 '%s\n' "$windows_fixture\\newname.txt"

launch save
ready_window "Save..."
type_text existing.txt
keys Return
ready_window "Overwrite?"
keys Return
expect "save over an existing file, answered Yes" 0 '%s\n' "$windows_fixture\\existing.txt"

launch save --start existing.txt
ready_window "Save..."
keys Return
ready_window "Overwrite?"
keys Escape
ready_window "Save..."
keys Escape
expect "save over an existing file, answered No, then Escape" 1 ''

# Into the list, down to the first folder, Enter goes into it, Enter chooses
# it: printed without a final backslash.
launch folder
ready_window "Choose Folder..."
keys shift+Tab Down Return
ready_window "Choose Folder..."
keys Return
expect "choose a folder" 0 '%s\n' "$windows_fixture\\music"

launch folder --start "C:\\"
ready_window "Choose Folder..."
keys Return
expect "choose a drive's root" 0 '%s\n' "C:\\"

launch open
ready_window "Open..."
type_text na
keys Return
expect "open a name outside ASCII, printed as UTF-8" 0 '%s\n' "$windows_fixture\\naïve-Ωμέγα.txt"

# Greek letters are outside Wine's ANSI code page: the argument must arrive
# whole.
launch folder --start '..\Größe-Ωμέγα'
ready_window "Choose Folder..."
keys Return
expect "a folder outside ASCII from --start, printed as UTF-8" 0 '%s\n' "${windows_fixture%\\fixture}\\Größe-Ωμέγα"

# A title and a filter name outside ASCII arrive whole; Ctrl+A in the list
# chooses every text the second filter lists, each printed as UTF-8.
launch open --multiple --title 'Öffnen: Ωμέγα' --filter 'Sounds | wav' --filter 'Tëxte | *.txt'
ready_window "Öffnen: Ωμέγα"
keys Tab Down
ready_window "Öffnen: Ωμέγα"
keys shift+Tab shift+Tab
chord ctrl a
keys Return
expect "--multiple, --title and --filter outside ASCII" 0 '%s\n' "$windows_fixture\alpha.txt" \
  "$windows_fixture\existing.txt" "$windows_fixture\naïve-Ωμέγα.txt"

echo "$((SECONDS - begun)) s for the runs"
[ "$failures" -eq 0 ] || fail "$failures of the runs above failed"
echo "all runs passed"
