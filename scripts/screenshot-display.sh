# Sourced by the screenshot scripts.

# prepare_screenshot_home sets work, a folder of the script's own, and home,
# a short fixed home so that the path box reads well in the picture, and
# removes both, and ends the Xvfb, when the script exits.
prepare_screenshot_home() {
  work=$(mktemp -d)
  home=/tmp/seekpane-screenshot/home/ann
  rm -rf /tmp/seekpane-screenshot
  xvfb_pid=""
  trap end_screenshot EXIT
}

end_screenshot() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work" /tmp/seekpane-screenshot
}

# start_screenshot_display WORK starts an Xvfb of its own, with its process id
# in xvfb_pid for the clean-up, and exports its DISPLAY.
start_screenshot_display() {
  local work=$1
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 200); do
    [ -s "$work/display" ] && break
    sleep 0.05
  done
  [ -s "$work/display" ] || { echo "$(basename "$0"): Xvfb did not start" >&2; exit 1; }
  DISPLAY=":$(head -n1 "$work/display")"
  export DISPLAY
}
