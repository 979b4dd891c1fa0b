#!/usr/bin/env bash
# Builds the parts of Seekpane that need no Qt (text operations, paths, the
# file system layer and its reader of first bytes) for Windows with mingw-w64
# and runs their tests under Wine, in a Wine prefix of its own that is removed
# afterwards. Installs the Debian packages it needs when they are missing.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"

packages=(cmake make libgtest-dev mingw-w64 g++-mingw-w64-x86-64-posix wine wine64)
bash "$here/scripts/install-missing.sh" "${packages[@]}"

# CI's builds (CI=true) treat warnings as errors; a user's build does not.
werror=OFF
[ "${CI:-}" = true ] && werror=ON
build="$here/build-windows"
cmake -S "$here/tests/windows" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64.cmake" -DSEEKPANE_WERROR="$werror" >/dev/null
cmake --build "$build" -j"$(nproc)"

. "$here/scripts/wine-prefix.sh"
start_wine_prefix

cd "$build"
ctest --output-on-failure -j"$(nproc)" --timeout 120 </dev/null
