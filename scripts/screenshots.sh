#!/usr/bin/env bash
# Takes the README's screenshots of the program under Xvfb into docs/screenshots/.
# Usage: scripts/screenshots.sh [build dir]
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build}/app/xelt2009
export XELT_SCREEN_PIXELS=${1:-build}/tests/e2e/screen_pixels
out=docs/screenshots
mkdir -p "$out"
source scripts/xvfb.sh
start_xvfb
trap 'kill $XVFB_PID 2>/dev/null' EXIT

# crop <width> <height> <client x> <client y> <file>: that part of the window
crop() {
    screenshot "$out/.screen.png"
    convert "$out/.screen.png" -crop "$1x$2+$((WIN_X + $3))+$((WIN_Y + $4))" +repage "$5"
    rm -f "$out/.screen.png"
}
shot() { crop "$WIN_W" "$WIN_H" 0 0 "$out/$1.png"; }
at() { xdotool mousemove $((WIN_X + $1)) $((WIN_Y + $2)); }
start() {  # start <LANG>
    LANG=$1 "$program" &
    pid=$!
    wid=$(find_window)
    [[ -n $wid ]] || { echo "the window did not appear" >&2; exit 1; }
    window_geometry "$wid"
}

start C.UTF-8
sleep 1.2
shot start
# The airliner over a few steps of its flight: the banner strip, one above the other.
for i in 1 2 3 4; do
    crop 441 69 216 64 "$out/.banner-$i.png"
    sleep 0.25
done
convert "$out"/.banner-{1,2,3,4}.png -append "$out/flight.png"
rm -f "$out"/.banner-*.png
at 116 156 && xdotool click 1
sleep 1
shot reveal-1s
sleep 1.5
shot reveal-2.5s
at 72 402 && xdotool click --repeat 2 1 && xdotool key ctrl+a && xdotool type 90
at 184 402 && xdotool click 1 && xdotool key ctrl+a && xdotool type 5
sleep 3
shot page
kill $pid

start ru_RU.UTF-8
sleep 0.5
at 10 300 && sleep 0.2 && at 12 302 && sleep 0.3
shot credit
kill $pid
wait $pid 2>/dev/null || true

# At 200 %, as a desktop sets it: the same window in twice the pixels, from (394, 230).
kill $XVFB_PID
XVFB_SCREEN=2560x1600x24 start_xvfb
echo 'Xft.dpi: 192' | xrdb -merge
start C.UTF-8
sleep 1.2
shot start-2x
at $((2 * 116)) $((2 * 156)) && xdotool click 1
sleep 5
shot page-2x
kill $pid
echo "screenshots in $out"
