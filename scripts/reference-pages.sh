#!/usr/bin/env bash
# Draws the reviewed reference pages again, at 100 %, 125 %, 150 % and 200 %, with what each page
# says, into tests/pages/reference/, which the page tests compare pixel for pixel and word for word.
# Look at every picture that changed (git diff --stat, then the pictures themselves, enlarged)
# before committing them: the references are what the tests hold as right.
# Usage: scripts/reference-pages.sh [build dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-${XELT_BUILD_DIR:-build}}
cmake --build "$build" --target render-pages
out=tests/pages/reference
"$build/tools/render-pages/render-pages" "$out/1x" --text
"$build/tools/render-pages/render-pages" "$out/1.25x" --scale 1.25
"$build/tools/render-pages/render-pages" "$out/1.5x" --scale 1.5
"$build/tools/render-pages/render-pages" "$out/2x" --scale 2
git status --short -- "$out"
