#!/usr/bin/env bash
# Measures the program as a desktop user runs it, under Xvfb with no window manager, every figure
# beside a plain Qt Widgets yardstick measured in the same run:
#  - start to the window's MapNotify and to its first drawing (an X DAMAGE notification, watched by
#    bench/window/xwatch, no polling) and the resident memory a second later, beside
#    bench/window/bare_widgets, plain widgets of the same kinds with the program's texts;
#  - the CPU of the program and of the X server, and the wake-ups a second of the program's main
#    thread (its voluntary context switches), in rounds of fresh windows: the banner flying,
#    beside bench/window/reference_widgets flight (the same repaints each tick) flying over the same
#    seconds on an X server of its own, so that what the machine does meanwhile weighs on both
#    alike (of all the figures, this ratio has the tightest target, and it is taken in more pairs
#    of fresh windows than the other states, each X server taking each program in turn); a page
#    revealing,
#    beside reference_widgets reveal; still after the reveal, beside bare_widgets with its bare
#    10 ms timer and bare_widgets still without one; and minimised while flying and while still.
#    There is no window manager to minimise a window: it is unmapped, as a window manager does
#    when it iconifies one, which Qt reports as no longer exposed.
# Figures are medians over the runs or rounds with [min-max]; a ratio is taken within each round.
# Usage: bench/desktop.sh <build dir> [start-ups (10)] [--rounds N (5)] [--scale S (1)]
#                        [--flying-pairs N (3)]
#   --scale S sets Xft.dpi to 96 S, the desktop's scale, for every program of the run.
set -euo pipefail
build=${1:?build dir}
shift
runs=10 rounds=5 scale=1 flying_pairs=3
while (($#)); do
    case $1 in
        --rounds) rounds=$2; shift 2 ;;
        --flying-pairs) flying_pairs=$2; shift 2 ;;
        --scale) scale=$2; shift 2 ;;
        *) runs=$1; shift ;;
    esac
done
program=$build/app/xelt2009
window_dir=$build/bench/window
bare=$window_dir/bare_widgets
reference=$window_dir/reference_widgets
xwatch=$window_dir/xwatch
if [[ ! -x $xwatch ]]; then
    # Configured before libxcb-damage0-dev was there: look for it again.
    cmake "$build" >/dev/null
    cmake --build "$build" --target xwatch
fi

source "$(dirname "$0")/../scripts/xvfb.sh"
# Room for the window at its place and size at the scale; the first server is the flying
# yardstick's.
XVFB_SCREEN=$(awk "BEGIN {printf \"%dx%dx24\", 1280 * $scale, 800 * $scale}") start_xvfb
other_display=$DISPLAY other_xvfb=$XVFB_PID
XVFB_SCREEN=$(awk "BEGIN {printf \"%dx%dx24\", 1280 * $scale, 800 * $scale}") start_xvfb
trap 'kill $XVFB_PID $other_xvfb 2>/dev/null' EXIT
for display in "$DISPLAY" "$other_display"; do
    echo "Xft.dpi: $(awk "BEGIN {print int(96 * $scale + 0.5)}")" | DISPLAY=$display xrdb -merge
done
# What the program sets for itself, the yardsticks get too: small repaints uploaded as plain X
# images, and no session bus started where there is none.
export QT_XCB_NO_MITSHM=1
[[ -n ${DBUS_SESSION_BUS_ADDRESS:-} || -S ${XDG_RUNTIME_DIR:-/nonexistent}/bus ]] ||
    export DBUS_SESSION_BUS_ADDRESS=disabled:

# "median [min-max]" of the numbers on stdin, with the given printf format.
summary() {
    sort -g | awk -v f="$1" '{a[NR] = $1}
        END {printf f " [" f "-" f "]", (a[int((NR + 1) / 2)] + a[int(NR / 2) + 1]) / 2, a[1], a[NR]}'
}
rss_kib() { awk '/VmRSS/ {print $2}' "/proc/$1/status"; }
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{s += $1} END {print s}'; }
# The times the main thread went to sleep and was woken again.
wakeups() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$1/task/$1/status"; }

# launch <command...>: starts it under the watch; sets pid, wid, mapped_ms, drawn_ms.
launch() {
    local line
    line=$("$xwatch" "$@") || { echo "no window from $*" >&2; exit 1; }
    read -r pid wid mapped_ms drawn_ms <<<"$line"
}
stop() {
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

# --- Start-up and memory.
declare -a p_map p_draw p_kib b_map b_draw b_kib
for _ in $(seq "$runs"); do
    launch "$bare"
    b_map+=("$mapped_ms") b_draw+=("$drawn_ms")
    sleep 1
    b_kib+=("$(rss_kib "$pid")")
    stop
    launch "$program"
    p_map+=("$mapped_ms") p_draw+=("$drawn_ms")
    sleep 1
    p_kib+=("$(rss_kib "$pid")")
    stop
done
ratios() {  # ratios <name of array a> <name of array b>: a[i] / b[i], one a line
    local -n a=$1 b=$2
    for i in "${!a[@]}"; do awk "BEGIN {print ${a[i]} / ${b[i]}}"; done
}
echo "scale $scale, $runs start-ups each, median [min-max]"
echo "start to MapNotify:    program $(printf '%s\n' "${p_map[@]}" | summary %.1f) ms," \
    "bare widgets $(printf '%s\n' "${b_map[@]}" | summary %.1f) ms," \
    "ratio $(ratios p_map b_map | summary %.2f)"
echo "start to first drawn:  program $(printf '%s\n' "${p_draw[@]}" | summary %.1f) ms," \
    "bare widgets $(printf '%s\n' "${b_draw[@]}" | summary %.1f) ms," \
    "ratio $(ratios p_draw b_draw | summary %.2f)"
echo "resident memory:       program $(printf '%s\n' "${p_kib[@]}" | summary %.0f) KiB," \
    "bare widgets $(printf '%s\n' "${b_kib[@]}" | summary %.0f) KiB," \
    "ratio $(ratios p_kib b_kib | summary %.3f)"

# --- CPU, as % of one core: the running program's threads and the X server, over a state.
# measure <seconds> [<other pid> <its X server's pid>]: sets cpu (the program's), xcpu (the X
# server's) and wake (the program's main thread's wake-ups a second); and, of another program
# measured over the same seconds, other_cpu, other_xcpu and other_wake.
measure() {
    local a xa wa b xb wb oa oxa owa ob oxb owb
    local other=${2:-$pid} other_x=${3:-$XVFB_PID}
    a=$(cpu_ns "$pid") xa=$(cpu_ns "$XVFB_PID") wa=$(wakeups "$pid")
    oa=$(cpu_ns "$other") oxa=$(cpu_ns "$other_x") owa=$(wakeups "$other")
    sleep "$1"
    b=$(cpu_ns "$pid") xb=$(cpu_ns "$XVFB_PID") wb=$(wakeups "$pid")
    ob=$(cpu_ns "$other") oxb=$(cpu_ns "$other_x") owb=$(wakeups "$other")
    cpu=$(awk "BEGIN {print 100 * ($b - $a) / 1e9 / $1}")
    xcpu=$(awk "BEGIN {print 100 * ($xb - $xa) / 1e9 / $1}")
    wake=$(awk "BEGIN {print ($wb - $wa) / $1}")
    other_cpu=$(awk "BEGIN {print 100 * ($ob - $oa) / 1e9 / $1}")
    other_xcpu=$(awk "BEGIN {print 100 * ($oxb - $oxa) / 1e9 / $1}")
    other_wake=$(awk "BEGIN {print ($owb - $owa) / $1}")
}
# Minimises the window as a window manager does, unmapping it, and checks that it is unmapped.
minimise() {
    xdotool windowunmap --sync "$wid"
    xwininfo -id "$wid" | grep -q IsUnMapped || { echo "the window is still mapped" >&2; exit 1; }
    sleep 0.3
}
restore() {
    xdotool windowmap --sync "$wid"
    sleep 0.3
}
# The button the click names, as the layout places it (logical pixels), clicked in its middle.
click_button() {  # click_button <caption> <left> <top> <width> <height>
    local x y
    x=$(awk "BEGIN {print int(($2 + $4 / 2) * $scale)}")
    y=$(awk "BEGIN {print int(($3 + $5 / 2) * $scale)}")
    xdotool mousemove --window "$wid" "$x" "$y" click 1
}
# Whether the sky shows at a logical point of the banner, from the screen.
sky_blue() {
    local x y
    window_geometry "$wid"
    x=$(awk "BEGIN {print int($WIN_X + 400 * $scale)}") y=$(awk "BEGIN {print int($WIN_Y + 70 * $scale)}")
    import -window root -crop "1x1+$x+$y" -depth 8 txt:- |
        awk -F'[(),]' 'NR == 2 {print ($5 > $3 + 20) ? "blue" : "not blue"}'
}

fly_s=8 reveal_s=3.5 idle_s=5
declare -a fly rfly xfly xrfly rev rrev xrev xrrev idle bidle xidle xbidle sidle xsidle
declare -a mfly xmfly midle xmidle wfly wrfly wrev wrrev widle wbidle wsidle wmfly wmidle
# fly_pair <program's display> <its X server> <reference's display> <its X server>: the program
# and the reference flying over the same seconds in fresh windows; adds to fly, rfly and the rest.
fly_pair() {
    local reference_pid
    DISPLAY=$3 launch "$reference" flight
    reference_pid=$pid
    DISPLAY=$1 launch "$program"
    sleep 1
    XVFB_PID=$2 measure $fly_s "$reference_pid" "$4"
    fly+=("$cpu") xfly+=("$xcpu") wfly+=("$wake")
    rfly+=("$other_cpu") xrfly+=("$other_xcpu") wrfly+=("$other_wake")
    stop
    kill "$reference_pid"
    wait "$reference_pid" 2>/dev/null || true
}
for round in $(seq "$rounds"); do
    # The pairs but the last, which goes on to the other states, each server taking each program
    # in turn.
    for n in $(seq 2 "$flying_pairs"); do
        if ((n % 2)); then
            fly_pair "$DISPLAY" "$XVFB_PID" "$other_display" "$other_xvfb"
        else
            fly_pair "$other_display" "$other_xvfb" "$DISPLAY" "$XVFB_PID"
        fi
    done
    DISPLAY=$other_display launch "$reference" flight
    reference_pid=$pid
    launch "$program"
    sleep 1
    measure $fly_s "$reference_pid" "$other_xvfb"
    fly+=("$cpu") xfly+=("$xcpu") wfly+=("$wake")
    rfly+=("$other_cpu") xrfly+=("$other_xcpu") wrfly+=("$other_wake")
    kill "$reference_pid"
    wait "$reference_pid" 2>/dev/null || true
    [[ $(sky_blue) == blue ]] || { echo "the banner does not show" >&2; exit 1; }
    minimise
    measure $idle_s; mfly+=("$cpu") xmfly+=("$xcpu") wmfly+=("$wake")
    restore
    [[ $(sky_blue) == blue ]] || { echo "the banner does not show again" >&2; exit 1; }
    click_button "Сочетания" 32 144 169 25
    sleep 0.3
    [[ $(sky_blue) != blue ]] || { echo "the click missed «Сочетания»" >&2; exit 1; }
    measure $reveal_s; rev+=("$cpu") xrev+=("$xcpu") wrev+=("$wake")
    sleep 1.5  # 441 ticks from the click, and a little more
    measure $idle_s; idle+=("$cpu") xidle+=("$xcpu") widle+=("$wake")
    minimise
    measure $idle_s; midle+=("$cpu") xmidle+=("$xcpu") wmidle+=("$wake")
    stop

    launch "$reference" reveal
    sleep 0.3
    measure $reveal_s; rrev+=("$cpu") xrrev+=("$xcpu") wrrev+=("$wake")
    stop
    launch "$bare"
    sleep 1
    measure $idle_s; bidle+=("$cpu") xbidle+=("$xcpu") wbidle+=("$wake")
    stop
    launch "$bare" still
    sleep 1
    measure $idle_s; sidle+=("$cpu") xsidle+=("$xcpu") wsidle+=("$wake")
    stop
    pairs=""
    for ((i = ${#fly[@]} - flying_pairs; i < ${#fly[@]}; ++i)); do
        pairs+=" ${fly[i]} vs ${rfly[i]},"
    done
    echo "round $round: flying$pairs revealing ${rev[-1]} vs ${rrev[-1]}," \
        "still ${idle[-1]} vs ${bidle[-1]} and ${sidle[-1]}, minimised ${mfly[-1]} and" \
        "${midle[-1]} (% of a core); wake-ups a second ${wfly[-1]} ${wrev[-1]} ${widle[-1]}" \
        "${wmfly[-1]} ${wmidle[-1]}" >&2
done

echo "CPU, % of one core, $rounds rounds, median [min-max]; X server in brackets after each"
row() {  # row <state> <program> <X for it> <yardstick name> <yardstick> <X for it>
    printf '%-18s program %s (X %s), %s %s (X %s), ratio %s\n' "$1" \
        "$(printf '%s\n' "${!2}" | summary %.2f)" "$(printf '%s\n' "${!3}" | summary %.2f)" "$4" \
        "$(printf '%s\n' "${!5}" | summary %.2f)" "$(printf '%s\n' "${!6}" | summary %.2f)" \
        "$(ratios "${2%[*}" "${5%[*}" | summary %.2f)"
}
echo "(banner flying in $((rounds * flying_pairs)) pairs of windows)"
row "banner flying:" 'fly[@]' 'xfly[@]' "reference" 'rfly[@]' 'xrfly[@]'
row "page revealing:" 'rev[@]' 'xrev[@]' "reference" 'rrev[@]' 'xrrev[@]'
row "still:" 'idle[@]' 'xidle[@]' "bare timer" 'bidle[@]' 'xbidle[@]'
plain() {  # plain <state> <program> <X for it>: a state whose yardstick is doing nothing
    printf '%-18s program %s (X %s)\n' "$1" "$(printf '%s\n' "${!2}" | summary %.3f)" \
        "$(printf '%s\n' "${!3}" | summary %.2f)"
}
plain "minimised flying:" 'mfly[@]' 'xmfly[@]'
plain "minimised still:" 'midle[@]' 'xmidle[@]'
plain "still, exactly:" 'idle[@]' 'xidle[@]'
plain "bare, no timer:" 'sidle[@]' 'xsidle[@]'

echo "Wake-ups a second of the main thread, $rounds rounds, median [min-max]"
wk() { printf '%s\n' "${!1}" | summary %.1f; }
echo "banner flying:     program $(wk 'wfly[@]'), reference $(wk 'wrfly[@]')"
echo "page revealing:    program $(wk 'wrev[@]'), reference $(wk 'wrrev[@]')"
echo "still:             program $(wk 'widle[@]'), bare timer $(wk 'wbidle[@]')," \
    "bare widgets $(wk 'wsidle[@]')"
echo "minimised flying:  program $(wk 'wmfly[@]')"
echo "minimised still:   program $(wk 'wmidle[@]')"
