#!/usr/bin/env bash
# Installs the Debian packages the build needs when they are missing, and any
# named as arguments, then configures and builds everything into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(g++ make cmake qt6-base-dev qt6-qpa-plugins libgl-dev libgtest-dev)
# Names are collated by ICU, as Qt does.
packages+=(libicu-dev)
# The dialogue's translations are built with Qt's lrelease.
packages+=(qt6-l10n-tools)
# Packaging checks: pkg-config, and what cpack -G DEB needs for the dependencies.
packages+=(pkgconf dpkg-dev file)
# The tests of a stalled mount run a FUSE file system of their own.
packages+=(fuse3 libfuse3-dev)
# The benchmark's io_uring variant of the parallel floor.
packages+=(liburing-dev)
# Sanitizer builds and fuzz targets.
packages+=(clang-14 libclang-rt-14-dev)
# The real-window test: an X server of its own and a way to type into it.
packages+=(xvfb xdotool x11-utils libxcb1-dev)
# The screen-reader test: the accessibility bus and a real AT-SPI client.
packages+=(at-spi2-core python3-pyatspi)
# The portal backend's tests: a bus of their own, the real frontend and a client.
packages+=(dbus-daemon xdg-desktop-portal python3-dbus python3-gi qt6-xdgdesktopportal-platformtheme)
# MIME filters: the desktop's shared MIME database, which the Windows
# package carries too.
packages+=(shared-mime-info)
# The icons of files, folders and places: the icon theme the runtime chooses
# when the platform names none, and Qt's engine for its scalable icons.
packages+=(adwaita-icon-theme libqt6svg6)
# A Wayland caller's window as the dialogue's parent: Qt's Wayland platform,
# its platform headers and Wayland's client headers (the library is taken
# from Qt's at run time); the test's headless compositor (mutter, on Mesa's
# software rendering); GTK 4 for that test's caller and for the GTK client of
# the choices through the frontend.
packages+=(qt6-wayland qt6-base-private-dev libwayland-dev mutter gsettings-desktop-schemas
  libegl-mesa0 libgl1-mesa-dri gir1.2-gtk-4.0)
# The desktop's recent files, through GLib's bookmark file.
packages+=(libglib2.0-dev)
# The preview's pictures: Qt's readers of the other image formats (SVG's
# reader is in libqt6svg6, Debian's package of Qt 6 SVG).
packages+=(qt6-image-formats-plugins)
# Whatever the calling script needs besides.
packages+=("$@")
bash scripts/install-missing.sh "${packages[@]}"

# CI's builds (CI=true) treat warnings as errors; a user's build does not.
werror=OFF
[ "${CI:-}" = true ] && werror=ON
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSEEKPANE_WERROR="$werror" >/dev/null
cmake --build build -j"$(nproc)"
