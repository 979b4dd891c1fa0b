#!/usr/bin/env bash
# Builds everything and runs the tests on Qt's offscreen platform (the soak
# among them), then the package check, the Windows tests under Wine (without
# and with Qt), the sanitizer builds and the fuzz targets, each timed.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"

step() {
  local name=$1 started=$SECONDS
  shift
  "$@"
  echo "test.sh: $name took $((SECONDS - started)) s"
}

unit_tests() { (cd "$here/build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"); }

step "set-up and build" bash "$here/scripts/setup.sh"
step "tests" unit_tests
step "package check" bash "$here/scripts/check-package.sh"
# The layers that need no Qt, built for Windows and run under Wine.
step "Windows tests" bash "$here/scripts/windows-test.sh"
# The whole project for Windows against Qt built from Debian's source (cached),
# its tests run under Wine.
step "Windows Qt tests" bash "$here/scripts/windows-qt-test.sh"
# That build's picker in real windows: Wine on its own Xvfb, keys from xdotool.
step "Windows picker in real windows" bash "$here/tests/e2e/pick_real_window_wine.sh" \
  "$here/build-windows-qt/seekpane-pick.exe"
# That build as a ZIP for Windows users, checked by its contents.
step "Windows package" bash "$here/scripts/windows-package.sh" "$here/build-windows-qt"
step "sanitizer runs" bash "$here/scripts/sanitize.sh"
step "fuzz runs" bash "$here/scripts/fuzz.sh"
