#!/usr/bin/env bash
# Runs status_tests on a private X server and a private session bus, where the accessibility bus
# launcher has started, as a desktop starts it, before the program: it publishes the bus on the
# root window, which Qt 6.4's bridge reads. First the stand-ins, offscreen, then the real bridge.
# Usage: status.sh <path to status_tests>
set -euo pipefail
tests=${1:?status_tests}
source "$(dirname "$0")/../../scripts/xvfb.sh"
start_xvfb
trap 'kill "$XVFB_PID" 2>/dev/null || true' EXIT
unset AT_SPI_BUS_ADDRESS QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY
dbus-run-session -- bash -c '
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null || exit 1
    status=0
    QT_QPA_PLATFORM=offscreen "$1" --gtest_filter="StatusFollowerTest.*" || status=1
    QT_QPA_PLATFORM=xcb "$1" --gtest_filter="QtsBridge.*" || status=1
    exit "$status"' status.sh "$tests" \
    2> >(grep -v -e 'dbus-daemon\[' -e 'SpiRegistry daemon' >&2)
