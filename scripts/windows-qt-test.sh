#!/usr/bin/env bash
# Builds the whole of Seekpane for Windows against the static Qt that
# scripts/qt-windows.sh builds from Debian's source (or takes from its cache):
# the library, seekpane-pick.exe, seekpane-demo.exe and the tests that need Qt,
# into build-windows-qt/. Runs those tests under Wine on Qt's offscreen
# platform, in a Wine prefix of its own, then the picker's console checks.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"

packages=(cmake ninja-build libgtest-dev mingw-w64 g++-mingw-w64-x86-64-posix wine wine64)
bash "$here/scripts/install-missing.sh" "${packages[@]}"

qt="$(bash "$here/scripts/qt-windows.sh" | tail -n1)"

# CI's builds (CI=true) treat warnings as errors; a user's build does not.
werror=OFF
[ "${CI:-}" = true ] && werror=ON
build="$here/build-windows-qt"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-qt.cmake" -DSEEKPANE_QT_PREFIX="$qt" \
  -DSEEKPANE_WERROR="$werror" \
  -DSEEKPANE_BENCH=OFF -DSEEKPANE_SOAK=OFF -DSEEKPANE_PORTAL=OFF >/dev/null
cmake --build "$build" -j"${SEEKPANE_JOBS:-$(nproc)}"

. "$here/scripts/wine-prefix.sh"
start_wine_prefix

# Wine hands WINEQT_ variables to Windows programs without the prefix.
export WINEQT_QPA_PLATFORM=offscreen
# The tests read the copy of Debian's shared MIME database that the build
# folder carries, as the package does, from beside their programs.
unset XDG_DATA_HOME XDG_DATA_DIRS
(cd "$build" && ctest --output-on-failure -j"${SEEKPANE_JOBS:-$(nproc)}" --timeout 300 </dev/null)
bash "$here/tests/windows/pick_console.sh" "$build/seekpane-pick.exe"
