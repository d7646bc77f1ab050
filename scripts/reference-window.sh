#!/usr/bin/env bash
# Draws the reviewed pictures of the whole window again, at 100 % and 200 %, for the Qt release
# the build uses, into tests/window/reference/qt<release>/, which the window's picture tests
# compare pixel for pixel. Look at every picture that changed (git status, then the pictures
# themselves, enlarged) before committing them: the references are what the tests hold as right.
# Usage: scripts/reference-window.sh [build dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-${XELT_BUILD_DIR:-build}}
cmake --build "$build" --target picture_tests
XELT_DRAW_PICTURES=1 ctest --test-dir "$build" -R '^picture_tests_' --output-on-failure
# A minimal root may have no git.
! command -v git >/dev/null || git status --short -- tests/window/reference
