#!/usr/bin/env bash
# Sets up, builds and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh run
exec "${XELT_BUILD_DIR:-build}/app/xelt2009"
