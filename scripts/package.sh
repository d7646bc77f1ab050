#!/usr/bin/env bash
# Builds the Debian package: a Release build in build-pkg, then CPack. The .deb lands in build-pkg.
# Installs the Debian packages the build needs that are not there yet, with sudo when not root.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-packages.sh cmake ninja-build g++ pkg-config qt6-base-dev dpkg-dev file help2man

build="build-pkg"
scripts/configure.sh "$build" -DCMAKE_BUILD_TYPE=Release -DXELT_TESTS=OFF -DXELT_BENCH=OFF
cmake --build "$build"
cd "$build" && cpack
