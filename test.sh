#!/usr/bin/env bash
# Sets up, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh test
ctest --test-dir "${XELT_BUILD_DIR:-build}" --output-on-failure
