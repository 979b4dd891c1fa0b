#!/usr/bin/env bash
# Builds everything and runs the benchmark on Qt's offscreen platform. Any
# argument is passed on (the number of interleaved runs, 7 by default).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/setup.sh"
QT_QPA_PLATFORM=offscreen exec "$here/build/bench/seekpane-bench" "$@"
