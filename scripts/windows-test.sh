#!/usr/bin/env bash
# Builds the parts of Seekpane that need no Qt (text operations, paths, the
# file system layer and its reader of first bytes) for Windows with mingw-w64
# and runs their tests under Wine, in a Wine prefix of its own that is removed
# afterwards. Installs the Debian packages it needs when they are missing.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"

packages=(cmake make libgtest-dev mingw-w64 g++-mingw-w64-x86-64-posix wine wine64)
bash "$here/scripts/install-missing.sh" "${packages[@]}"

build="$here/build-windows"
cmake -S "$here/tests/windows" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64.cmake" >/dev/null
cmake --build "$build" -j"$(nproc)"

prefix="$(mktemp -d "${TMPDIR:-/tmp}/seekpane-wine.XXXXXX")"
stop_wine() {
  timeout 30 wineserver -k >/dev/null 2>&1 || true
  rm -rf "$prefix"
}
trap stop_wine EXIT
# No display, no Mono or Gecko installers, no debug output: Wine asks nothing.
export WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
started=$SECONDS
timeout 180 wineboot -i </dev/null >/dev/null 2>&1
# The drive letters are read again when the prefix's server next starts.
timeout 60 wineserver -w
echo "Wine prefix made in $((SECONDS - started)) s"

# A drive letter whose target is missing: listed by the system, never readable.
ln -s "$prefix/no-such-media" "$prefix/dosdevices/m:"
export SEEKPANE_UNREADABLE_DRIVE=M

cd "$build"
ctest --output-on-failure -j"$(nproc)" --timeout 120 </dev/null
