#!/usr/bin/env bash
# Builds the parts of Seekpane that need no Qt (text operations, paths, the
# file system layer, its reader of first bytes and the shared MIME database)
# for Windows with mingw-w64 and runs their tests under Wine, in a Wine prefix
# of its own that is removed afterwards. Installs the Debian packages it needs
# when they are missing.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"

packages=(cmake make libgtest-dev mingw-w64 g++-mingw-w64-x86-64-posix wine wine64
  g++ pkg-config libfuse3-dev shared-mime-info)
bash "$here/scripts/install-missing.sh" "${packages[@]}"

# CI's builds (CI=true) treat warnings as errors; a user's build does not.
werror=OFF
[ "${CI:-}" = true ] && werror=ON
build="$here/build-windows"
cmake -S "$here/tests/windows" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64.cmake" -DSEEKPANE_WERROR="$werror" >/dev/null
cmake --build "$build" -j"$(nproc)"

# The tests' FUSE file system as drive S:, for the test of a listing that
# stops answering after its opening; where FUSE cannot mount, that test skips.
stalled_mount=""
stall_fs_pid=""
fuse_connections=/sys/fs/fuse/connections
start_stalled_drive() {
  if ! [ -w /dev/fuse ] || ! pkg-config --exists fuse3; then
    echo "no stalled drive: no usable /dev/fuse or no libfuse3"
    return 0
  fi
  # shellcheck disable=SC2046
  g++ -std=c++17 -O1 "$here/tests/stall_fs/stall_fs.cpp" $(pkg-config --cflags --libs fuse3) \
    -o "$build/seekpane-stall-fs"
  stalled_mount="$(mktemp -d "${TMPDIR:-/tmp}/seekpane-stalled.XXXXXX")"
  "$build/seekpane-stall-fs" "$stalled_mount" </dev/null >/dev/null 2>&1 &
  stall_fs_pid=$!
  for _ in $(seq 100); do
    mountpoint -q "$stalled_mount" && break
    sleep 0.05
  done
  mountpoint -q "$fuse_connections" || mount -t fusectl none "$fuse_connections" 2>/dev/null || true
  local device connection
  device=$(stat -c %d "$stalled_mount")
  connection=$(((device & 0xff) | ((device >> 12) & 0xfff00)))
  if ! mountpoint -q "$stalled_mount" || ! [ -w "$fuse_connections/$connection/abort" ]; then
    echo "no stalled drive: FUSE cannot mount here"
    return 0
  fi
  ln -s "$stalled_mount" "$WINEPREFIX/dosdevices/s:"
  export SEEKPANE_STALLED_DRIVE=S
  export SEEKPANE_STALLED_ABORT="Z:${fuse_connections//\//\\}\\$connection\\abort"
}

# Fails every request the mount left unanswered, so that the threads held on
# it go free, then ends it.
release_stalled_drive() {
  [ -n "$stalled_mount" ] || return 0
  # The test aborts the connection itself when it has run; then only the
  # mount is left.
  local device
  if mountpoint -q "$stalled_mount" && device=$(stat -c %d "$stalled_mount" 2>/dev/null); then
    echo 1 >"$fuse_connections/$(((device & 0xff) | ((device >> 12) & 0xfff00)))/abort" \
      2>/dev/null || true
  fi
  umount -l "$stalled_mount" 2>/dev/null || true
  if [ -n "$stall_fs_pid" ]; then
    kill "$stall_fs_pid" 2>/dev/null || true
    wait "$stall_fs_pid" 2>/dev/null || true
  fi
  rmdir "$stalled_mount" 2>/dev/null || true
  stalled_mount=""
}

. "$here/scripts/wine-prefix.sh"
start_wine_prefix
trap 'release_stalled_drive; stop_wine_prefix' EXIT
start_stalled_drive

# The test of the desktop's shared MIME database reads the copy beside it,
# as the package's programs do.
unset XDG_DATA_HOME XDG_DATA_DIRS
export SEEKPANE_REQUIRE_MIME_DATABASE=1
cd "$build"
ctest --output-on-failure -j"$(nproc)" --timeout 120 </dev/null
