#!/usr/bin/env bash
# Drives seekpane-pick on a real X server as a person would: it waits for each
# window by its title, focuses it, types keys with xdotool, and checks what the
# picker prints and its exit status. Starts its own Xvfb; needs no window
# manager. Usage: pick_real_window.sh PATH-OF-SEEKPANE-PICK [PATH-OF-STALL-FS]
# With the test FUSE file system, one run lists a mount whose files partly
# never answer.
set -euo pipefail

picker=$(realpath "$1")
stall_fs=${2:-}
for tool in Xvfb xdotool timeout cmp od; do
  if ! command -v "$tool" >/dev/null; then
    echo "FAIL: $tool is missing; bash scripts/setup.sh installs it" >&2
    exit 1
  fi
done

work=$(mktemp -d)
fixture="$work/fixture"
xvfb_pid=""
picker_job=""
stalled_mount=""
stall_fs_pid=""
failures=0
cleanup() {
  set +e
  release_stalled_mount
  [ -n "$picker_job" ] && kill "$picker_job" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}

# Fails every request the stalled mount left unanswered, by aborting its FUSE
# connection, then unmounts it: the threads held on it go free.
release_stalled_mount() {
  [ -n "$stalled_mount" ] || return 0
  local device connections=/sys/fs/fuse/connections
  mountpoint -q "$connections" || mount -t fusectl none "$connections" 2>/dev/null || true
  if device=$(stat -c %d "$stalled_mount" 2>/dev/null); then
    local abort="$connections/$(((device & 0xff) | ((device >> 12) & 0xfff00)))/abort"
    [ -w "$abort" ] && echo 1 >"$abort"
  fi
  umount -l "$stalled_mount" 2>/dev/null || true
  [ -n "$stall_fs_pid" ] && { wait "$stall_fs_pid" 2>/dev/null || true; }
  stalled_mount=""
  stall_fs_pid=""
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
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
  mkdir -m 700 "$work/runtime"
  mkdir -p "$fixture/music" "$fixture/notes"
  printf 'hello\n' >"$fixture/alpha.txt"
  printf 'second\n' >"$fixture/beta.txt"
  printf 'keep me\n' >"$fixture/existing.txt"
  # A WAVE sound with no sound extension, and a bitmap that claims to be one.
  { printf 'RIFF\x38\x00\x00\x00WAVEfmt \x10\x00\x00\x00'; head -c 40 /dev/zero; } >"$fixture/sound.dat"
  { printf 'BM\x40\x00\x00\x00'; head -c 58 /dev/zero; } >"$fixture/picture.wav"
  # Text named like a sound, and a Word document that its content calls ZIP.
  printf 'not a sound\n' >"$fixture/fake.wav"
  /usr/bin/python3 "$(dirname "$0")/word_document.py" "$fixture/report.docx"
  # A name that is not UTF-8: Latin-1 e-acute.
  printf 'latin\n' >"$fixture/$(printf 'caf\xe9.txt')"
  # Two sounds and a text, for several files and for named filters.
  mkdir -p "$fixture/several/sub"
  for name in a b; do
    { printf 'RIFF\x38\x00\x00\x00WAVEfmt \x10\x00\x00\x00'; head -c 40 /dev/zero; } >"$fixture/several/$name.wav"
  done
  printf 'text\n' >"$fixture/several/c.txt"
  # A POSIX name may hold a backslash.
  mkdir -p "$fixture/several/sub/back\\slash"
  printf 'text\n' >"$fixture/several/sub/back\\slash/a\\b.txt"
}

# Starts the picker in the fixture folder; its output, errors and exit status
# go to files. It runs under timeout, so a hang fails instead of blocking.
launch() {
  rm -f "$work/out" "$work/err" "$work/status"
  (
    cd "$fixture"
    set +e
    timeout 30 env -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work/runtime" \
      XDG_CONFIG_HOME="$work/config" "$picker" "$@" \
      >"$work/out" 2>"$work/err"
    echo $? >"$work/status"
  ) &
  picker_job=$!
}

# The id of the visible window with exactly this title, once there is one.
window_titled() {
  local pattern
  pattern="^$(printf '%s' "$1" | sed 's/[].?*+^$[\\]/\\&/g')\$"
  timeout 20 xdotool search --sync --onlyvisible --name "$pattern" 2>/dev/null | head -n1
}

# True when the process sleeps waiting for input, not while it lists a folder.
waiting_for_input() {
  local state wchan
  state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1)
  wchan=$(cat "/proc/$1/wchan" 2>/dev/null || true)
  [ "$state" = S ] && { [[ $wchan == *poll* ]] || [ -z "$wchan" ] || [ "$wchan" = 0 ]; }
}

# Waits for the window titled caption to be ready for keys: the title is the
# caption (not "Listing Files: N%") and the program has waited for input on
# three checks in a row; then gives it the keyboard focus.
ready_window() {
  local caption=$1 window pid steady=0
  window=$(window_titled "$caption") || true
  [ -n "$window" ] || fail "no window titled '$caption' within 20 s; picker said: $(cat "$work/err")"
  pid=$(xdotool getwindowpid "$window") || fail "no process id on the '$caption' window"
  for _ in $(seq 300); do
    if [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "$caption" ] &&
      waiting_for_input "$pid"; then
      steady=$((steady + 1))
      [ "$steady" -ge 3 ] && break
    else
      steady=0
    fi
    sleep 0.03
  done
  [ "$steady" -ge 3 ] || fail "the '$caption' window never became ready for input"
  timeout 10 xdotool windowfocus --sync "$window" || fail "could not focus '$caption'"
}

keys() { timeout 10 xdotool key --delay 30 "$@"; }
type_text() { timeout 10 xdotool type --delay 30 "$1"; }

# shellcheck source=tests/e2e/expect_picker.sh
source "$(dirname "$0")/expect_picker.sh"

# Exit status 2, nothing on standard output and one line on standard error,
# which holds the text after --naming when one is given.
expect_refusal() {
  local name=$1 status=0 named=""
  shift
  if [ "$1" = --naming ]; then
    named=$2
    shift 2
  fi
  timeout 30 "$@" >"$work/out" 2>"$work/err" || status=$?
  if [ "$status" -eq 2 ] && [ ! -s "$work/out" ] && [ "$(wc -l <"$work/err")" -eq 1 ] &&
    grep -qF -- "$named" "$work/err"; then
    echo "ok   $name: $(cat "$work/err")"
  else
    echo "FAIL $name: exit status $status; stdout $(od -c "$work/out"); stderr $(cat "$work/err")" >&2
    failures=$((failures + 1))
  fi
}

# A type that the MIME database does not know is told before Qt starts, so a
# display, or none, changes nothing.
unknown_types() {
  local where=$1
  shift
  expect_refusal "an unknown --type, $where" --naming "unknown MIME type 'image/x-no-such-type'" \
    "$@" "$picker" open --type image/x-no-such-type
  expect_refusal "an unknown type in --filter, $where" --naming "--filter 'Odd': unknown MIME type" \
    "$@" "$picker" open --filter 'Odd | image/x-no-such-type'
}

expect_refusal "no display" env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$picker" open
unknown_types "no display" env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM
start_x_server
make_fixture
expect_refusal "a display that is not there" env -u QT_QPA_PLATFORM DISPLAY=:999999 "$picker" open
unknown_types "a display that is not there" env -u QT_QPA_PLATFORM DISPLAY=:999999
unknown_types "a display" env -u QT_QPA_PLATFORM
# Refused before any window opens, though a display is there.
expect_refusal "an odd pattern" env -u QT_QPA_PLATFORM "$picker" open --pattern 424
expect_refusal "--filter with --ext" env -u QT_QPA_PLATFORM "$picker" open --ext wav --filter 'Sounds | wav'
expect_refusal "--multiple on save" env -u QT_QPA_PLATFORM "$picker" save --multiple
begun=$SECONDS

launch open
ready_window "Open..."
type_text al
keys Return
expect "open by typing the start of a name" 0 '%s\n' "$fixture/alpha.txt"

launch open --multiple
ready_window "Open..."
type_text al
keys Return
expect "--multiple with one file chosen prints a list of one" 0 '%s\n' "$fixture/alpha.txt"

# The names typed in double quotes are chosen in the order typed.
launch open --multiple --start "$fixture/several/"
ready_window "Open..."
type_text '"b.wav" "a.wav"'
keys Return
expect "--multiple prints each name typed in quotes, in the order typed" 0 '%s\n' \
  "$fixture/several/b.wav" "$fixture/several/a.wav"

# Ctrl+A in the list selects every file the filter lists, never the folder.
launch open --multiple --null --type wav --start "$fixture/several/"
ready_window "Open..."
keys shift+Tab
chord ctrl a
keys Return
expect "--multiple --null: Ctrl+A in the list chooses every sound, each ending with NUL" 0 \
  '%s\0' "$fixture/several/a.wav" "$fixture/several/b.wav"

# The text is listed only by the second filter: Tab to the drop-down, Down
# to it, back to the name box, and its name is taken. The title is the
# caption again once the folder is listed anew.
launch open --title "Import a text" --filter 'Sounds | wav audio/flac' --filter 'Texts | *.txt' \
  --start "$fixture/several/"
ready_window "Import a text"
type_text c
keys Return Tab Down
ready_window "Import a text"
keys shift+Tab BackSpace
type_text c
keys Return
expect "--filter: Down in the drop-down lists what the second filter lists; --title stays" 0 \
  '%s\n' "$fixture/several/c.txt"

launch open --filter 'Sounds | wav' --filter 'Texts | *.txt'
ready_window "Open..."
keys Tab Escape
expect "--filter: Escape in the drop-down cancels" 1 ''


# On save a filter of names adds its first extension, and changing the filter
# changes the extension of the name typed.
launch save --filter 'PNG image | *.png' --filter 'Bitmap | *.bmp *.dib' --start "$fixture/several/"
ready_window "Save..."
type_text photo
keys Return
expect "save --filter adds the shown filter's first extension" 0 '%s\n' "$fixture/several/photo.png"

launch save --filter 'PNG image | *.png' --filter 'Bitmap | *.bmp *.dib' --start "$fixture/several/"
ready_window "Save..."
type_text photo.png
keys Tab Down
ready_window "Save..."
keys shift+Tab Return
expect "save --filter: another filter swaps the typed extension" 0 '%s\n' "$fixture/several/photo.bmp"

# Without a filter the bitmap is listed: typing its start selects it.
launch open
ready_window "Open..."
type_text pic
keys Return
expect "open lists picture.wav without a filter" 0 '%s\n' "$fixture/picture.wav"

# By content the bitmap named .wav is not listed, so the same keys select
# nothing, Open stays disabled and Enter leaves the window open; the sound
# without a sound extension is listed.
launch open --type wav
ready_window "Open..."
type_text pic
keys Return
ready_window "Open..."
keys Escape
expect "open --type wav does not list a bitmap named .wav" 1 ''

launch open --type wav --null
ready_window "Open..."
type_text so
keys Return
expect "open --type wav lists a WAVE file named .dat; --null ends it with NUL" 0 '%s\0' "$fixture/sound.dat"

launch open --start "$fixture/beta.txt"
ready_window "Open..."
keys Escape
expect "Escape cancels" 1 ''

launch open --start "$fixture/several/sub/back\\slash/"
ready_window "Open..."
type_text 'a\b'
keys Return
expect "a name holding a backslash is typed and printed as it is" 0 '%s\n' "$fixture/several/sub/back\\slash/a\\b.txt"
expect_refusal "--classic refuses a start whose name holds a backslash" --naming "holds a backslash" \
  "$picker" open --classic --start "$fixture/several/sub/back\\slash/"

launch open --type wav
ready_window "Open..."
type_text fa
keys Return
ready_window "Open..."
keys Escape
expect "open --type wav does not list text named .wav" 1 ''

launch open --type application/vnd.openxmlformats-officedocument.wordprocessingml.document
ready_window "Open..."
type_text rep
keys Return
expect "open --type of Word documents lists one that its content calls ZIP" 0 '%s\n' \
  "$fixture/report.docx"

launch save --default-ext txt
ready_window "Save..."
type_text newname
keys Return
expect "save a new name with the default extension" 0 '%s\n' "$fixture/newname.txt"

launch save
ready_window "Save..."
type_text existing.txt
keys Return
ready_window "Overwrite?"
keys Return
expect "save over an existing file, answered Yes" 0 '%s\n' "$fixture/existing.txt"

launch save --start "$fixture/existing.txt"
ready_window "Save..."
keys Return
ready_window "Overwrite?"
keys Escape
ready_window "Save..."
keys Escape
expect "save over an existing file, answered No, then Escape" 1 ''

# On save a typed path that names a folder goes into it with the name box
# emptied, and the path typed next is printed in its normal form.
launch save --start "$fixture/"
ready_window "Save..."
type_text music/
keys Return
ready_window "Save..."
type_text ../notes/./new.txt
keys Return
expect "save: a typed folder is gone into, and a typed path saves at its normal path" 0 \
  '%s\n' "$fixture/notes/new.txt"

launch save --start "$fixture/"
ready_window "Save..."
type_text gone/new.txt
keys Return
ready_window "Not found: $fixture/gone/"
keys Escape
expect "save: a path into a missing folder is not found, and the window stays" 1 ''

# Into the list, down to the first folder, Enter goes into it, Enter chooses.
launch folder
ready_window "Choose Folder..."
keys shift+Tab Down Return
ready_window "Choose Folder..."
keys Return
expect "choose a folder" 0 '%s\n' "$fixture/music"

launch open
ready_window "Open..."
type_text caf
keys Return
expect "a name that is not UTF-8 comes out as its bytes" 0 '%s\n' "$fixture/$(printf 'caf\xe9.txt')"

# Each standard stream closed in turn, without XDG_RUNTIME_DIR so that Qt
# warns on standard error as it starts: no pipe of the picker's and no
# connection to the X server takes the closed number. With standard output
# closed the choice goes nowhere, and the exit status is as usual.
launch_with_closed_stream() {
  local closed=$1
  shift
  rm -f "$work/out" "$work/err" "$work/status"
  (
    cd "$fixture"
    set +e
    exec >"$work/out" 2>"$work/err"
    case $closed in
      0) exec <&- ;;
      1) exec >&- ;;
      2) exec 2>&- ;;
    esac
    timeout 30 env -u QT_QPA_PLATFORM -u XDG_RUNTIME_DIR "$picker" "$@"
    echo $? >"$work/status"
  ) &
  picker_job=$!
}
closed_stream_printed=('%s\n' '' '%s\n')
for closed in 0 1 2; do
  launch_with_closed_stream "$closed" open --start "$fixture/alpha.txt"
  ready_window "Open..."
  keys Return
  expect "descriptor $closed closed at start: the choice ends the picker" 0 \
    "${closed_stream_printed[$closed]}" "$fixture/alpha.txt"
done

# Started on a dead mount point, the picker looks it up within the bound, in
# the process that shows the window: its window comes up at the folder above,
# saying what does not answer (as the host names it, or in the classic look
# as the dialogue does), and Escape still cancels.
dead_start_run() {
  local dead=$1 look=${2:-} begun_at shown_after
  local caption="Not answering: $dead"
  [ "$look" = --classic ] && caption="Not answering: C:${dead//\//\\}"
  begun_at=$(date +%s%N)
  launch open --start "$dead" ${look:+"$look"}
  window_titled "$caption" >/dev/null || true
  shown_after=$((($(date +%s%N) - begun_at) / 1000000))
  echo "the window of a start on a dead mount point came up after $shown_after ms"
  if [ "$shown_after" -ge 4000 ]; then
    echo "FAIL a start on a dead mount point: no window within 4 s (the bound and Qt's start)" >&2
    failures=$((failures + 1))
  fi
  ready_window "$caption"
  keys Escape
  expect "a start on a dead mount point${look:+ ($look)}: the window comes up, and Escape cancels" 1 '%s' ""
}

# Some files on the mount never answer their open or their read: the window
# lists what answers within the dialogue's bound, and the picker ends as soon
# as the choice is made, though threads of its dialogue are still held in the
# kernel on those files until the mount is released.
stalled_mount_run() {
  local mount="$work/stalled"
  mkdir "$mount"
  "$stall_fs" "$mount" >"$work/stall-fs.log" 2>&1 &
  stall_fs_pid=$!
  for _ in $(seq 200); do
    mountpoint -q "$mount" && break
    sleep 0.05
  done
  if ! mountpoint -q "$mount"; then
    echo "skip a stalled mount: FUSE cannot mount here"
    return
  fi
  stalled_mount=$mount
  launch open --type wav --start "$mount/"
  ready_window "Open..."
  type_text so
  keys Return
  for _ in $(seq 100); do
    [ -s "$work/status" ] && break
    sleep 0.05
  done
  if [ ! -s "$work/status" ]; then
    echo "FAIL a stalled mount: the picker had not ended 5 s after the choice" >&2
    failures=$((failures + 1))
    release_stalled_mount
  fi
  local before=$failures
  expect "a stalled mount: what answers is listed, and the picker ends with the choice" 0 \
    '%s\n' "$mount/song.wav"
  dead_start_run "$mount/shares/nas"
  dead_start_run "$mount/shares/nas" --classic
  release_stalled_mount
  [ "$failures" -eq "$before" ] || echo "the FUSE file system said: $(cat "$work/stall-fs.log")" >&2
}
if [ -n "$stall_fs" ] && [ -w /dev/fuse ]; then
  stalled_mount_run
else
  echo "skip a stalled mount: no FUSE file system or no usable /dev/fuse"
fi

echo "$((SECONDS - begun)) s for the runs"
[ "$failures" -eq 0 ] || fail "$failures of the runs above failed"
echo "all runs passed"
