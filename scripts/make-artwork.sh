#!/bin/sh
# Redraws the pictures, the icon and the portrait data into resources/ and banner/ with
# tools/artgen. The results are committed; the normal build never runs this.
#   scripts/make-artwork.sh [PREVIEW_DIR]   also writes 4x zoomed PNGs into PREVIEW_DIR
# The generator builds on its own in $ARTGEN_BUILD_DIR (default build-artgen in the repo).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ARTGEN_BUILD_DIR:-$root/build-artgen}

cmake -S "$root/tools/artgen" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target artgen -- -j2
QT_QPA_PLATFORM=offscreen "$build/artgen" "$root" "$@"
