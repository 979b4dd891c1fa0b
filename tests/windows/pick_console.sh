#!/usr/bin/env bash
# The picker's console under Wine, where no window is needed: its help and
# version, its refusals and their exit codes, and arguments outside ASCII, all
# as on POSIX: UTF-8, "\n" line ends, messages that start "seekpane-pick:".
# Usage: pick_console.sh seekpane-pick.exe   (in a Wine prefix of its own)
set -uo pipefail
pick=$1
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
failures=0

# run NAME EXPECTED_EXIT ARGUMENT...: runs the picker, its output in $out.
run() {
  local name=$1 expected=$2 status
  shift 2
  timeout 60 wine "$pick" "$@" >"$out/stdout" 2>"$out/stderr" </dev/null
  status=$?
  if [ "$status" -ne "$expected" ]; then
    echo "FAIL $name: exit $status, expected $expected; stderr:" >&2
    cat "$out/stderr" >&2
    failures=$((failures + 1))
    return 1
  fi
}

# expect NAME FILE TEXT: the file holds TEXT exactly.
expect() {
  if [ "$(cat "$2")" != "$3" ] || grep -q $'\r' "$2"; then
    echo "FAIL $1: $2 holds:" >&2
    od -c "$2" | head -n 8 >&2
    failures=$((failures + 1))
  else
    echo "ok   $1"
  fi
}

# expect_in NAME FILE TEXT: the file holds TEXT somewhere and no "\r".
expect_in() {
  if ! grep -qF -- "$3" "$2" || grep -q $'\r' "$2"; then
    echo "FAIL $1: $2 lacks '$3' or holds \\r:" >&2
    od -c "$2" | head -n 8 >&2
    failures=$((failures + 1))
  else
    echo "ok   $1"
  fi
}

run version 0 --version && expect "version" "$out/stdout" "seekpane-pick 1.0.0"
run help 0 --help && {
  expect_in "help: usage" "$out/stdout" "Usage: seekpane-pick open|save|folder"
  expect_in "help: how a folder is printed" "$out/stdout" "final backslash, except a drive's root (C:\\)"
}
run "no kind" 2 && expect_in "no kind: message" "$out/stderr" "seekpane-pick: "
run "unknown option" 2 open --bogus && expect_in "unknown option: message" "$out/stderr" "seekpane-pick: "
no_path="is a network or device path, or holds a character that no Windows name holds"
run "network start" 2 open --start '\\server\share\song.wav' &&
  expect "network start: message" "$out/stderr" \
    "seekpane-pick: --start '\\\\server\\share\\song.wav' $no_path"
run "start outside ASCII" 2 open --start 'C:\Größe\Ωμέγα\a*b' &&
  expect "start outside ASCII: message in UTF-8" "$out/stderr" \
    "seekpane-pick: --start 'C:\\Größe\\Ωμέγα\\a*b' $no_path"
run "filter outside ASCII" 2 open --filter 'Größe | txt' &&
  expect_in "filter outside ASCII: message in UTF-8" "$out/stderr" \
    "seekpane-pick: --filter 'Größe | txt': unknown item 'txt'; an item is *.EXT"
run "multiple on save" 2 save --multiple &&
  expect "multiple on save: message" "$out/stderr" \
    "seekpane-pick: --multiple is for open alone; save and folder choose one path"
WINEQT_QPA_PLATFORM=no-such-platform run "no platform" 2 open &&
  expect_in "no platform: the program's own name" "$out/stderr" "seekpane-pick: cannot open a window: "

[ "$failures" -eq 0 ] || {
  echo "pick_console: $failures failed" >&2
  exit 1
}
