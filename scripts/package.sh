#!/usr/bin/env bash
# Builds the Debian package: a Release build in build-pkg (configured on the first run), then
# CPack. The .deb lands in build-pkg. Installs the Debian packages the build needs that are not
# there yet, with sudo when not root.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ pkg-config qt6-base-dev dpkg-dev file)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
    sudo=()
    ((EUID == 0)) || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
fi

build="build-pkg"
[[ -f "$build/build.ninja" ]] ||
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DXELT_TESTS=OFF -DXELT_BENCH=OFF
cmake --build "$build"
cd "$build" && cpack
