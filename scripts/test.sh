#!/usr/bin/env bash
# Builds everything and runs the tests on Qt's offscreen platform (the soak
# among them), then the sanitizer builds and the fuzz targets.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/setup.sh"
cd "$here/build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
bash "$here/scripts/check-package.sh"
# The layers that need no Qt, built for Windows and run under Wine.
bash "$here/scripts/windows-test.sh"
bash "$here/scripts/sanitize.sh"
bash "$here/scripts/fuzz.sh"
