#!/usr/bin/env bash
# Builds a static Qt 6 for 64-bit Windows (mingw-w64, POSIX threads) from
# Debian's own source package of the Qt it has installed, with Debian's host
# tools (moc, rcc, uic), and keeps it in a cache folder outside the checkout.
# Later runs reuse it; a cache that is missing or fails its check is built
# anew, never half used. Only the modules the dialogue needs are built.
#
# Usage: qt-windows.sh [--print-prefix]
#   Prints the Qt prefix (for CMAKE_PREFIX_PATH) as the last line of standard
#   output, building it first when needed; progress goes to standard error.
#   --print-prefix prints the prefix without building, and exits 1 when it
#   holds no complete build.
# Environment: SEEKPANE_CACHE (default /var/cache/seekpane, or
#   ~/.cache/seekpane when that cannot be written), SEEKPANE_JOBS (default
#   the number of processors).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"

print_only=false
case "${1:-}" in
  "") ;;
  --print-prefix) print_only=true ;;
  *)
    echo "usage: $0 [--print-prefix]" >&2
    exit 2
    ;;
esac

say() { echo "qt-windows: $*" >&2; }

packages=(qt6-base-dev mingw-w64 g++-mingw-w64-x86-64-posix dpkg-dev cmake ninja-build)
$print_only || bash "$here/scripts/install-missing.sh" "${packages[@]}" >&2

# The host tools must be of the very version built, so the source is that of
# the installed Qt.
source_version="$(dpkg-query -W -f='${source:Version}' qt6-base-dev 2>/dev/null || true)"
if [ -z "$source_version" ]; then
  say "qt6-base-dev is not installed"
  exit 1
fi

configure_options=(
  -G Ninja
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=OFF
  -DQT_HOST_PATH=/usr
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_network=OFF
  -DFEATURE_sql=OFF
  -DFEATURE_dbus=OFF
  -DFEATURE_xml=OFF
  -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF
  # The dialogue's tests drive it with Qt Test's key and mouse events.
  -DFEATURE_testlib=ON
  -DFEATURE_icu=OFF
  -DFEATURE_system_zlib=OFF
  -DFEATURE_system_pcre2=OFF
  -DFEATURE_png=ON
  -DFEATURE_system_png=OFF
  -DFEATURE_jpeg=ON
  -DFEATURE_system_jpeg=OFF
  -DFEATURE_freetype=ON
  -DFEATURE_system_freetype=OFF
  -DFEATURE_harfbuzz=ON
  -DFEATURE_system_harfbuzz=OFF
  # Debian's source leaves out the bundled wintab headers.
  -DFEATURE_tabletevent=OFF
  # The Windows platform plugin of this Qt needs OpenGL; loaded at run time.
  -DINPUT_opengl=dynamic
  # Without Direct2D the DirectWrite 3 font database is not built either.
  -DFEATURE_direct2d=OFF
  -DFEATURE_directwrite3=OFF
)

# What the built Qt must hold to be used.
required_files=(
  lib/cmake/Qt6/Qt6Config.cmake
  lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake
  lib/libQt6Core.a
  lib/libQt6Gui.a
  lib/libQt6Widgets.a
  lib/libQt6Test.a
  plugins/platforms/libqoffscreen.a
  plugins/platforms/libqwindows.a
)

complete() {
  local prefix=$1 file
  [ -f "$prefix/.seekpane-stamp" ] || return 1
  for file in "${required_files[@]}"; do
    [ -s "$prefix/$file" ] || return 1
  done
}

# A private source list, lists and cache: the machine's own apt state stays
# as it was. The archive is the one the machine's sources name.
write_source_list() {
  local dir=$1 file
  mkdir -p "$dir/sources.list.d"
  : >"$dir/sources.list"
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file" >>"$dir/sources.list"
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk 'BEGIN { RS = "" }
      {
        out = ""; binary = 0; enabled = 1
        n = split($0, lines, "\n")
        for (i = 1; i <= n; i++) {
          line = lines[i]
          if (line ~ /^#/) continue
          if (line ~ /^Types:/) {
            if (line ~ /[: ]deb( |$)/) binary = 1
            line = "Types: deb-src"
          }
          if (line ~ /^Enabled:[[:space:]]*[Nn]o/) enabled = 0
          out = out line "\n"
        }
        if (binary && enabled) printf "%s\n", out
      }' "$file" >>"$dir/sources.list.d/archive.sources"
  done
}

fetch_source() {
  local work=$1 apt_options
  write_source_list "$work/apt"
  mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/source"
  # apt fetches as _apt when run as root.
  if [ "$(id -u)" -eq 0 ] && id _apt >/dev/null 2>&1; then
    chmod go+x "$work"
    chown -R _apt "$work/apt/lists" "$work/apt/cache" "$work/source"
  fi
  apt_options=(
    -o Dir::Etc::sourcelist="$work/apt/sources.list"
    -o Dir::Etc::sourceparts="$work/apt/sources.list.d"
    -o Dir::State::Lists="$work/apt/lists"
    -o Dir::Cache="$work/apt/cache"
    -o Dir::Cache::archives="$work/apt/cache/archives"
    -o Dir::Cache::pkgcache="" -o Dir::Cache::srcpkgcache=""
  )
  apt-get -q "${apt_options[@]}" update || return
  (cd "$work/source" && apt-get -q "${apt_options[@]}" source "qt6-base=$source_version")
}

# Called where errors do not stop the script: each step returns its failure.
build_qt() {
  local work=$1 prefix=$2 jobs=$3 source
  source="$(find "$work/source" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')"
  [ -n "$source" ] || return
  cmake -S "$source" -B "$work/build" "${configure_options[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64.cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" || return
  cmake --build "$work/build" --parallel "$jobs" || return
  # Installed beside the cache's final place, then moved there whole.
  DESTDIR="$work/install" cmake --install "$work/build"
}

key="$(
  {
    printf '%s\n' "${configure_options[@]}"
    declare -f build_qt
    cat "$here/cmake/mingw-w64.cmake"
    x86_64-w64-mingw32-g++-posix --version 2>/dev/null | head -n1
  } | sha256sum | cut -c1-12
)"

cache="${SEEKPANE_CACHE:-/var/cache/seekpane}"
if ! mkdir -p "$cache" 2>/dev/null || [ ! -w "$cache" ]; then
  cache="${XDG_CACHE_HOME:-$HOME/.cache}/seekpane"
  mkdir -p "$cache"
fi
cache="$(cd "$cache" && pwd)"
prefix="$cache/qt-windows-${source_version//[:~]/_}-$key"

if $print_only; then
  echo "$prefix"
  complete "$prefix"
  exit
fi

# A complete build is moved into place whole, so it is used without waiting.
if complete "$prefix"; then
  say "Qt $source_version for Windows taken from the cache"
  echo "$prefix"
  exit 0
fi
# One build at a time for each cache; a second run waits and then reuses it.
exec 9>"$cache/qt-windows.lock"
flock 9

if complete "$prefix"; then
  say "Qt $source_version for Windows taken from the cache"
  echo "$prefix"
  exit 0
fi
if [ -e "$prefix" ]; then
  say "the cached Qt at $prefix is incomplete; building it anew"
  rm -rf "$prefix"
fi
rm -rf "$cache"/.qt-windows-build.*

work="$(mktemp -d "$cache/.qt-windows-build.XXXXXX")"
trap 'rm -rf "$work"' EXIT
log="$cache/qt-windows-$key.log"
jobs="${SEEKPANE_JOBS:-$(nproc)}"
say "building Qt $source_version for Windows with $jobs jobs (log: $log)"
started=$SECONDS
if ! { fetch_source "$work" && build_qt "$work" "$prefix" "$jobs"; } >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  say "the build failed; the whole log is $log"
  exit 1
fi
staged="$work/install$prefix"
date -u +"Qt $source_version for x86_64-w64-mingw32, key $key, built %FT%TZ" >"$staged/.seekpane-stamp"
if ! complete "$staged"; then
  say "the built Qt lacks some of: ${required_files[*]}"
  exit 1
fi
mv -T "$staged" "$prefix"
say "Qt $source_version for Windows built in $((SECONDS - started)) s, $(du -sh "$prefix" | cut -f1) in $prefix"
echo "$prefix"
