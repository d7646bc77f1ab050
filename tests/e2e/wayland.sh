#!/usr/bin/env bash
# The program on Wayland, natively, under a headless compositor at scale 1 and at scale 2: the
# window maps with its layout in logical pixels, the banner flies, and closing ends it cleanly.
# Usage: wayland.sh <path to xelt2009>
set -euo pipefail
program=${1:?program}
work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
compositor=
pid=
cleanup() {
    [[ -z $pid ]] || kill "$pid" 2>/dev/null || true
    [[ -z $compositor ]] || kill "$compositor" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
source "$(dirname "$0")/../../scripts/xvfb.sh"  # check()
unset DISPLAY

start_weston() {  # start_weston <scale>: a headless output drawn by the CPU, screenshots allowed
    weston --backend=headless-backend.so --use-pixman --width=1600 --height=1000 --scale="$1" \
        --socket=xelt-test --idle-time=0 --no-config --debug >"$work/weston.log" 2>&1 &
    compositor=$!
    for _ in $(seq 100); do [[ -S $XDG_RUNTIME_DIR/xelt-test ]] && break; sleep 0.1; done
    export WAYLAND_DISPLAY=xelt-test
}
shot() { (cd "$work" && rm -f wayland-screenshot-*.png && weston-screenshooter && mv wayland-screenshot-*.png shot.png); }
extent() { convert "$work/shot.png" -fill black +opaque "$1" -trim -format '%wx%h%X%Y' info:; }
rgb() { convert "$work/shot.png" -format "%[fx:int(255*p{$1,$2}.r)] %[fx:int(255*p{$1,$2}.g)] %[fx:int(255*p{$1,$2}.b)]" info:; }

for scale in 1 2; do
    echo "--- scale $scale"
    start_weston "$scale"
    # The protocol log shows whether the program draws at the output's scale itself, rather than
    # leaving the compositor to enlarge a picture at scale 1.
    WAYLAND_DEBUG=client QT_QPA_PLATFORM=wayland LANG=C.UTF-8 "$program" 2>"$work/log" &
    pid=$!
    sleep 3
    check "program runs" kill -0 "$pid"
    shot
    # Where the aqua title label is, the window's client area starts 31, 16 logical pixels earlier.
    label=$(extent 'rgb(0,255,255)')
    check "title label 624 x 24 logical ($label)" test "${label%%+*}" = "$((624 * scale))x$((24 * scale))"
    IFS=+ read -r _ lx ly <<<"$label"
    read -r r g b <<<"$(rgb $((lx + (400 - 31) * scale)) $((ly + (70 - 16) * scale)))"
    check "banner shows the sky" test $((b > r + 20)) -eq 1
    if ((scale > 1)); then
        check "buffers drawn at scale $scale" grep -q "set_buffer_scale($scale)" "$work/log"
    fi
    # The protocol log's lines begin with a time stamp: seconds ([ 1234.567]), or in libwayland
    # 1.26 (testing) the time of day ([02:01:56.775006]).
    grep -v "^\[ *[0-9.:]*\] " "$work/log" >"$work/stderr" || true
    check "no error output" test -z "$(own_stderr "$work/stderr")"
    kill "$pid"
    wait "$pid" && code=0 || code=$?
    pid=
    check "ends on its terminate signal" test "$code" -eq 143
    kill "$compositor"
    wait "$compositor" 2>/dev/null || true
    compositor=
done

((failures == 0)) && echo "all Wayland checks passed"
exit $((failures > 0))
