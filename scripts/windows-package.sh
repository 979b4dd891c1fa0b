#!/usr/bin/env bash
# Makes the ZIP package for Windows users with CPack from a build for Windows
# against the static Qt of scripts/qt-windows.sh, and checks it by listing its
# contents: the two programs, the library, the headers, the CMake package, the
# licence, the translations and the shared MIME database's compiled files with
# their licence notice and its types' comments, nothing else; that the programs need no DLL beyond
# Windows' own; and that the example builds against it.
#
# Usage: windows-package.sh [BUILD-FOLDER]
#   The folder of a build for Windows, such as build-windows-qt/ of
#   scripts/windows-qt-test.sh; when it holds none, a build without tests is
#   made there first (by default in build-windows-package/, so that no test
#   build is made without its tests). The ZIP is left in BUILD-FOLDER/package/.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$here/build-windows-package}")"

packages=(cmake ninja-build mingw-w64 g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 unzip
  qt6-l10n-tools shared-mime-info)
bash "$here/scripts/install-missing.sh" "${packages[@]}"

fail() {
  echo "windows-package: $*" >&2
  exit 1
}

if [ ! -f "$build/CMakeCache.txt" ]; then
  qt_prefix="$(bash "$here/scripts/qt-windows.sh" | tail -n1)"
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-qt.cmake" -DSEEKPANE_QT_PREFIX="$qt_prefix" \
    -DSEEKPANE_TESTS=OFF -DSEEKPANE_BENCH=OFF -DSEEKPANE_SOAK=OFF >/dev/null
fi
cmake --build "$build" -j"${SEEKPANE_JOBS:-$(nproc)}"

rm -rf "$build/package"
(cd "$build" && cpack -G ZIP -B "$build/package" >/dev/null)
zips=("$build"/package/seekpane-*-win64.zip)
if [ "${#zips[@]}" -ne 1 ] || [ ! -f "${zips[0]}" ]; then
  fail "cpack made no single seekpane-*-win64.zip"
fi
zip="${zips[0]}"
top="$(basename "$zip" .zip)"

# Every file, by its path below the package's top folder; the one
# configuration's targets file is named after the build type.
listing="$(unzip -Z1 "$zip" | grep -v '/$' | sed "s|^$top/||" | sort)"
expected="$(sort <<EOF
LICENSE
bin/seekpane-demo.exe
bin/seekpane-pick.exe
include/seekpane/dialogue.h
include/seekpane/seekpane.h
lib/cmake/Seekpane/LICENSE
lib/cmake/Seekpane/SeekpaneConfig.cmake
lib/cmake/Seekpane/SeekpaneConfigVersion.cmake
lib/cmake/Seekpane/SeekpaneTargets.cmake
lib/libseekpane.a
lib/pkgconfig/seekpane.pc
share/mime/COPYING.shared-mime-info
share/mime/aliases
share/mime/comments
share/mime/generic-icons
share/mime/globs2
share/mime/icons
share/mime/magic
share/mime/subclasses
share/seekpane/translations/seekpane_de.qm
share/seekpane/translations/seekpane_es.qm
share/seekpane/translations/seekpane_fr.qm
EOF
)"
actual="$(grep -v '^lib/cmake/Seekpane/SeekpaneTargets-[a-z]*\.cmake$' <<<"$listing")"
[ "$actual" = "$expected" ] ||
  fail "the package holds, then should hold:"$'\n'"$listing"$'\n--\n'"$expected"
grep -q '^lib/cmake/Seekpane/SeekpaneTargets-[a-z]*\.cmake$' <<<"$listing" ||
  fail "the package has no targets file of its build type"

# The programs run from the unpacked folder alone: they name no DLL of Qt's
# (Qt6Widgets.dll) nor of the compiler's (libstdc++-6.dll, libgcc_s_seh-1.dll,
# libwinpthread-1.dll), only Windows' own.
unpacked="$(mktemp -d)"
trap 'rm -rf "$unpacked"' EXIT
unzip -q "$zip" -d "$unpacked"
for program in seekpane-pick seekpane-demo; do
  dlls="$(x86_64-w64-mingw32-objdump -p "$unpacked/$top/bin/$program.exe" |
    sed -n 's/^\s*DLL Name: //p' | tr '[:upper:]' '[:lower:]' | sort -u)"
  foreign="$(grep -E '^(qt|lib)' <<<"$dlls" || true)"
  [ -z "$foreign" ] || fail "$program.exe needs DLLs that Windows lacks: $(tr '\n' ' ' <<<"$foreign")"
done

# The shared MIME database is Debian's as installed here, whole.
mime_source="$(grep -Po '^SEEKPANE_MIME_SOURCE:PATH=\K.*' "$build/CMakeCache.txt")"
for name in magic globs2 aliases subclasses icons generic-icons; do
  cmp -s "$mime_source/$name" "$unpacked/$top/share/mime/$name" ||
    fail "share/mime/$name differs from $mime_source/$name"
done

# A program of a Windows user's builds against the unpacked package alone, as
# on Debian: a copy of the example finds Seekpane there by its CMake package.
# The cross build searches only below its root folders, so the unpacked
# folder is made one.
cp -r "$here/examples" "$unpacked/examples"
cat >"$unpacked/toolchain.cmake" <<EOF
include("$here/cmake/mingw-w64-qt.cmake")
list(PREPEND CMAKE_FIND_ROOT_PATH "$unpacked/$top")
EOF
timeout 600 cmake -S "$unpacked/examples" -B "$unpacked/examples/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$unpacked/toolchain.cmake" -DCMAKE_PREFIX_PATH="$unpacked/$top" \
  -DSEEKPANE_QT_PREFIX="$(grep -Po '^SEEKPANE_QT_PREFIX:PATH=\K.*' "$build/CMakeCache.txt")" \
  -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >/dev/null
grep -q "^Seekpane_DIR:PATH=$unpacked/$top/" "$unpacked/examples/build/CMakeCache.txt" ||
  fail "the example found Seekpane elsewhere than in the package"
timeout 600 cmake --build "$unpacked/examples/build" >/dev/null
[ -f "$unpacked/examples/build/open-sound.exe" ] || fail "the example did not build against the package"

echo "windows-package: $zip ($(du -k "$zip" | cut -f1) kB):"
unzip -Z1 "$zip" | grep -v '/$' | sort | sed 's/^/  /'
