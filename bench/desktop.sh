#!/usr/bin/env bash
# Measures the program as a desktop user runs it, under Xvfb: the time from start to the window
# mapped and the resident memory, beside a bare Qt Widgets program with the same kinds of
# controls; and the share of one core the program takes idling with the banner, revealing a page,
# and idling after the first click. Usage: bench/desktop.sh <build dir> [runs]
set -euo pipefail
build=${1:?build dir}
runs=${2:-10}
program=$build/app/xelt2009
bare=$build/bench/window/bare_widgets

source "$(dirname "$0")/../scripts/xvfb.sh"
start_xvfb
trap 'kill $XVFB_PID 2>/dev/null' EXIT

now() { date +%s%N; }
rss_kib() { awk '/VmRSS/ {print $2}' "/proc/$1/status"; }
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{s += $1} END {print s}'; }

# start_to_mapped <program> <window name>: prints milliseconds and resident KiB.
start_to_mapped() {
    local start pid ms kib
    start=$(now)
    "$1" >/dev/null 2>&1 &
    pid=$!
    # xdotool's own --sync looks only twice a second; look every 5 ms.
    until xdotool search --onlyvisible --name "$2" >/dev/null 2>&1; do sleep 0.005; done
    ms=$(( ($(now) - start) / 1000000 ))
    sleep 1
    kib=$(rss_kib $pid)
    kill $pid
    wait $pid 2>/dev/null || true
    echo "$ms $kib"
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

declare -a prog_ms prog_kib bare_ms bare_kib
for _ in $(seq "$runs"); do
    read -r ms kib < <(start_to_mapped "$bare" "bare widgets"); bare_ms+=("$ms"); bare_kib+=("$kib")
    read -r ms kib < <(start_to_mapped "$program" "xelt2009"); prog_ms+=("$ms"); prog_kib+=("$kib")
done
pm=$(printf '%s\n' "${prog_ms[@]}" | median); bm=$(printf '%s\n' "${bare_ms[@]}" | median)
pk=$(printf '%s\n' "${prog_kib[@]}" | median); bk=$(printf '%s\n' "${bare_kib[@]}" | median)
echo "start to window mapped (median of $runs): program ${pm} ms, bare Qt ${bm} ms, ratio $(awk "BEGIN {printf \"%.2f\", $pm / $bm}")"
echo "resident memory (median): program ${pk} KiB, bare Qt ${bk} KiB, ratio $(awk "BEGIN {printf \"%.2f\", $pk / $bk}")"

# Share of one core over a few seconds of each state.
share() {  # share <pid> <seconds>: CPU time of all its threads, from the scheduler's ns counts
    local a b
    a=$(cpu_ns "$1"); sleep "$2"; b=$(cpu_ns "$1")
    awk "BEGIN {printf \"%.2f%%\", 100 * ($b - $a) / 1e9 / $2}"
}
"$program" >/dev/null 2>&1 &
pid=$!
wid=$(xdotool search --sync --onlyvisible --name '^xelt2009 ' | head -1)
sleep 1
echo "core share, banner flying: $(share $pid 8)"
xdotool mousemove --window "$wid" 116 156 click 1
sleep 0.1
echo "core share, page revealing: $(share $pid 4)"
sleep 1
echo "core share, idle after the first click: $(share $pid 8)"
kill $pid
