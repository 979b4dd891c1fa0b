#!/usr/bin/env bash
# Builds and runs the demonstration: an Open dialogue that lists only WAVE and
# bitmap files, by their first bytes.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/setup.sh"
exec "$here/build/seekpane-demo"
