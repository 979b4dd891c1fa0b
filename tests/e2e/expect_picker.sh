# shellcheck shell=bash
# The real-window runs' check of one picker run and their keys with a
# modifier, sourced by them. Uses their work, picker_job, failures and keys; a
# run may define after_wrong_status to tidy up when the exit status is not the
# one expected.

# A key with a modifier held, as a person presses it: Qt takes the modifiers
# from the X server's keyboard state events, which can come after a key that
# xdotool presses together with its modifier.
chord() {
  timeout 10 xdotool keydown "$1"
  sleep 0.1
  keys "$2"
  sleep 0.1
  timeout 10 xdotool keyup "$1"
}

# Waits for the picker to end and checks its exit status and that it printed
# exactly the bytes of printf FORMAT ARGUMENTS.
# shellcheck disable=SC2059
expect() {
  local name=$1 status=$2 got
  shift 2
  # A picker still open long after the last key (a fault that lists nothing)
  # is stopped, so that the run fails in seconds, not at the time-out.
  for _ in $(seq 200); do
    [ -s "$work/status" ] && break
    sleep 0.05
  done
  [ -s "$work/status" ] || pkill -TERM -P "$picker_job" 2>/dev/null || true
  wait "$picker_job" || true
  picker_job=""
  got=$(cat "$work/status" 2>/dev/null || echo none)
  if [ "$got" != "$status" ] && declare -F after_wrong_status >/dev/null; then
    after_wrong_status
  fi
  if [ "$got" != "$status" ]; then
    echo "FAIL $name: exit status $got, expected $status; stderr: $(cat "$work/err")" >&2
    failures=$((failures + 1))
  elif ! printf "$@" | cmp -s - "$work/out"; then
    echo "FAIL $name: printed, then expected:" >&2
    od -c "$work/out" >&2
    printf "$@" | od -c >&2
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}
