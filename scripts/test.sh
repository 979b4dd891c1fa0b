#!/usr/bin/env bash
# Builds everything and runs the tests on Qt's offscreen platform.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/setup.sh"
cd "$here/build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
bash "$here/scripts/check-package.sh"
# The layers that need no Qt, built for Windows and run under Wine.
bash "$here/scripts/windows-test.sh"
