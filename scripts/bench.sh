#!/usr/bin/env bash
# Builds the project and runs every benchmark (medians of 5 runs), then the desktop measurements.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test
build=${XELT_BUILD_DIR:-build}
for b in calc pages banner window; do
    QT_QPA_PLATFORM=offscreen "$build/bench/$b/bench_$b" --benchmark_repetitions=5 \
        --benchmark_report_aggregates_only=true --benchmark_display_aggregates_only=true
done
# The window again on a screen at 200 %.
QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 "$build/bench/window/bench_window" \
    --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_display_aggregates_only=true
bench/desktop.sh "$build"
