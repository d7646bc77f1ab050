#!/usr/bin/env bash
# Builds the project and runs every benchmark (medians of 5 runs), then counts the instructions of
# a flight step and of a whole tick under callgrind (repeatable where times are not), then the
# desktop measurements at scale 1 and 2.
# Usage: scripts/bench.sh [--no-desktop]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages.sh valgrind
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

# instructions <benchmark> <filter> <function>: the instructions of one call of the function,
# everything it calls included, as the benchmark calls it.
instructions() {
    local out
    out=$(mktemp)
    QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --callgrind-out-file="$out" \
        "$build/bench/$1" --benchmark_filter="$2" --benchmark_min_time=0.5 >/dev/null 2>&1
    callgrind_annotate --inclusive=yes --tree=caller "$out" 2>/dev/null |
        awk -v name="$3" '
            /%\)  < / && match($0, /\(([0-9,]+)x\)/) {
                n = substr($0, RSTART + 1, RLENGTH - 3); gsub(",", "", n); calls += n; next
            }
            /%\)  \*  / && index($0, name) {ir = $1; gsub(",", "", ir); total = ir; found = calls; exit}
            /^$/ {calls = 0}
            END {printf "%.1fk\n", found ? total / found / 1000 : 0}'
    rm -f "$out"
}
echo "instructions (callgrind):"
echo "  flight step: $(instructions banner/bench_banner BM_FlightStep banner::flightStep)"
for state in "BM_TickFlight/banner_hidden:0 flying" "BM_TickFlight/banner_hidden:1 after the reveal" \
    "BM_TickWhileRevealing revealing"; do
    echo "  whole tick with its repaint, ${state#* }: $(instructions window/bench_window \
        "${state%% *}" tickAndRepaint)"
done

[[ ${1:-} == --no-desktop ]] && exit 0
for scale in 1 2; do
    bench/desktop.sh "$build" --scale "$scale"
done
