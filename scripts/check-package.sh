#!/usr/bin/env bash
# Checks the installable package made from build/: installs it into a
# temporary prefix, builds the example against that prefix with CMake and a
# one-file program with pkg-config, and checks the Debian package's contents.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$here/build"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
prefix="$tmp/prefix"

fail() {
  echo "check-package: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null
headers="$(cd "$prefix" && find . -name '*.h' | sort)"
[ "$headers" = "$(printf './include/seekpane/dialogue.h\n./include/seekpane/seekpane.h')" ] ||
  fail "installed headers: $headers"
for wanted in 'libseekpane.*' SeekpaneConfig.cmake LICENSE copyright SeekpaneConfigVersion.cmake seekpane.pc; do
  [ -n "$(find "$prefix" -name "$wanted" -print -quit)" ] || fail "not installed: $wanted"
done
if [ -e "$build/seekpane-pick" ]; then
  [ -x "$prefix/bin/seekpane-pick" ] || fail "not installed: bin/seekpane-pick"
fi

# The public headers stand on the standard library alone (dialogue.h names
# QWidget by a declaration of its own): Qt's headers and the source tree are on
# no include path here.
for header in seekpane.h dialogue.h; do
  grep '#include' "$prefix/include/seekpane/$header" | grep -vEq '^#include <[a-z_]+>$' &&
    fail "the installed $header includes more than standard headers"
  echo "#include <seekpane/$header>" | g++ -std=c++20 -fsyntax-only -x c++ -I "$prefix/include" - ||
    fail "the installed $header does not compile on its own"
done

# A copy of the example, so nothing of the source tree is near it. It includes
# <seekpane/dialogue.h> and nothing else of Seekpane.
[ "$(grep -h '#include <seekpane/' "$here"/examples/*.cpp | sort -u)" = '#include <seekpane/dialogue.h>' ] ||
  fail "the example includes more of Seekpane than <seekpane/dialogue.h>"
cp -r "$here/examples" "$tmp/examples"
timeout 600 cmake -S "$tmp/examples" -B "$tmp/examples/build" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
grep -q "^Seekpane_DIR:PATH=$prefix/" "$tmp/examples/build/CMakeCache.txt" ||
  fail "the example found Seekpane elsewhere than in $prefix"
timeout 600 cmake --build "$tmp/examples/build" >/dev/null
! grep -qF "$here" "$tmp/examples/build/compile_commands.json" ||
  fail "the example's build reaches into the source tree"

pcdir="$(dirname "$(find "$prefix" -name seekpane.pc)")"
version="$(PKG_CONFIG_PATH="$pcdir" pkg-config --modversion seekpane)"
flags="$(PKG_CONFIG_PATH="$pcdir" pkg-config --cflags --libs seekpane)"
# shellcheck disable=SC2086
timeout 600 g++ -std=c++20 "$tmp/examples/open_sound.cpp" -o "$tmp/open-sound-pc" $flags
case "$flags" in *"$here"*) fail "pkg-config flags reach into the source tree: $flags" ;; esac

(cd "$build" && timeout 600 cpack -G DEB -B "$tmp/deb" >/dev/null)
deb="$(find "$tmp/deb" -maxdepth 1 -name '*.deb' -print -quit)"
[ -n "$deb" ] || fail "cpack made no .deb"
contents="$(dpkg-deb -c "$deb" | awk '{print $6}')"
for wanted in '/include/seekpane/seekpane\.h$' '/include/seekpane/dialogue\.h$' '/lib/.*libseekpane\.(a|so)$' \
  '/cmake/Seekpane/SeekpaneConfig\.cmake$' '/cmake/Seekpane/SeekpaneConfigVersion\.cmake$' \
  '/pkgconfig/seekpane\.pc$' '/cmake/Seekpane/LICENSE$' '/share/doc/seekpane/copyright$'; do
  grep -Eq "$wanted" <<<"$contents" || fail "the .deb lacks $wanted"
done
if [ -e "$build/seekpane-pick" ]; then
  grep -q '/bin/seekpane-pick$' <<<"$contents" || fail "the .deb lacks bin/seekpane-pick"
fi
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/seekpane/copyright | grep -q '^License: Expat$' ||
  fail "the .deb's copyright file names no MIT (Expat) licence"
! grep -q 'platform' <<<"$contents" || fail "the .deb holds platform files"
[ "$(grep -c '\.h$' <<<"$contents")" -eq 2 ] || fail "the .deb holds more than the two public headers"

echo "check-package: Seekpane $version installs, builds its example and packs $(basename "$deb")"
echo "check-package: $(dpkg-deb -f "$deb" Depends | sed 's/^/Depends: /')"
