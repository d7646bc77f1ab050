#!/usr/bin/env bash
# The program as a screen reader meets it: started on a private X server and a private session
# bus, read through AT-SPI before and after a topic click, driven by the keyboard alone.
# Prints the tree and the text of each page as a screen reader reads them.
# Usage: atspi.sh <path to xelt2009>
set -euo pipefail
program=${1:?program}
source "$(dirname "$0")/../../scripts/xvfb.sh"
start_xvfb
trap 'kill "$XVFB_PID" 2>/dev/null || true' EXIT
# Debian's own Python, which python3-pyatspi serves.
dbus-run-session -- /usr/bin/python3 "$(dirname "$0")/atspi_reader.py" "$program" \
    2> >(grep -v -e 'dbus-daemon\[' -e 'SpiRegistry daemon' >&2)
