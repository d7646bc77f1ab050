#!/usr/bin/env bash
# Installs the Debian packages the project needs that are not there yet, then configures and
# builds it. `scripts/setup.sh run` builds only the program; `scripts/setup.sh test` builds
# everything and also installs what the tests use (Xvfb, xdotool, ...).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-private-dev libgtest-dev
          libbenchmark-dev fonts-liberation2 fonts-dejavu-core qt6-translations-l10n)
# clang's sanitizer and fuzzer runtimes (libclang-rt) are only a recommendation of clang, and
# recommendations are not installed.
if [[ "${1:-}" == test ]]; then
    packages+=(xvfb xauth xdotool imagemagick x11-utils x11-xserver-utils weston qt6-wayland
               procps strace clang libclang-rt-14-dev clang-format desktop-file-utils appstream
               dpkg-dev file dbus-daemon at-spi2-core python3-pyatspi libxcb-damage0-dev
               orca speech-dispatcher espeak-ng speech-dispatcher-espeak-ng openbox locales)
fi

scripts/install-packages.sh "${packages[@]}"

build=${XELT_BUILD_DIR:-build}
scripts/configure.sh "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [[ "${1:-}" == run ]]; then
    cmake --build "$build" --target xelt2009
else
    cmake --build "$build"
fi
