#!/usr/bin/env bash
# Installs the Debian packages the build needs when they are missing, then
# configures and builds everything into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(g++ make cmake qt6-base-dev qt6-qpa-plugins libgl-dev libgtest-dev)
bash scripts/install-missing.sh "${packages[@]}"

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
