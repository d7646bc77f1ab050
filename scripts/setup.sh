#!/usr/bin/env bash
# Installs the Debian packages the project needs that are not there yet, then configures and
# builds it. `scripts/setup.sh run` builds only the program; `scripts/setup.sh test` builds
# everything and also installs what the tests use (Xvfb, xdotool, ...).
set -euo pipefail
cd "$(dirname "$0")/.."

# help2man makes the manual page from --help at build time. The pages' index digits come from
# DejaVu Sans Condensed (fonts-dejavu-extra), which fontconfig picks for the narrowed face; without
# it the plain face is narrowed instead and draws other pixels.
packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-private-dev libgtest-dev
          libbenchmark-dev fonts-liberation2 fonts-dejavu-core fonts-dejavu-extra
          qt6-translations-l10n help2man)
# clang's sanitizer and fuzzer runtimes (libclang-rt) are only a recommendation of clang, and
# recommendations are not installed. The desktops test takes GTK's dark theme (built into GTK,
# which qt6-gtk-platformtheme brings) and makes a Hebrew locale from the sources in locales;
# faketime sets the end-to-end test's clock to the first of a month and to a leap day.
if [[ "${1:-}" == test ]]; then
    packages+=(xvfb xauth xdotool imagemagick x11-utils x11-xserver-utils weston qt6-wayland
               procps strace clang libclang-rt-dev clang-format desktop-file-utils appstream
               dpkg-dev file dbus-daemon at-spi2-core python3-pyatspi libxcb-damage0-dev
               orca speech-dispatcher espeak-ng speech-dispatcher-espeak-ng openbox lintian
               qt6-gtk-platformtheme locales faketime)
fi

scripts/install-packages.sh "${packages[@]}"

build=${XELT_BUILD_DIR:-build}
scripts/configure.sh "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [[ "${1:-}" == run ]]; then
    cmake --build "$build" --target xelt2009
else
    cmake --build "$build"
fi
