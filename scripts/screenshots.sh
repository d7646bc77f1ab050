#!/usr/bin/env bash
# Takes the README's screenshots of the program under Xvfb into docs/screenshots/.
# Usage: scripts/screenshots.sh [build dir]
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build}/app/xelt2009
out=docs/screenshots
mkdir -p "$out"
source scripts/xvfb.sh
start_xvfb
trap 'kill $XVFB_PID 2>/dev/null' EXIT

# The window opens at (197, 115) with a 688 x 446 client area; there is no window manager.
shot() { import -window root -crop 688x446+197+115 +repage "$out/$1.png"; }
at() { xdotool mousemove $((197 + $1)) $((115 + $2)); }

LANG=C.UTF-8 "$program" &
pid=$!
xdotool search --sync --onlyvisible --name '^xelt2009 ' >/dev/null
sleep 1.2
shot start
# The airliner over a few steps of its flight: the banner strip, one above the other.
for i in 1 2 3 4; do
    import -window root -crop 441x69+413+179 +repage "$out/.banner-$i.png"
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

LANG=ru_RU.UTF-8 "$program" &
pid=$!
xdotool search --sync --onlyvisible --name '^xelt2009 ' >/dev/null
sleep 0.5
at 10 300 && sleep 0.2 && at 12 302 && sleep 0.3
shot credit
kill $pid
wait $pid 2>/dev/null || true

# At 200 %, as a desktop sets it: the same window in twice the pixels, from (394, 230).
kill $XVFB_PID
XVFB_SCREEN=2560x1600x24 start_xvfb
echo 'Xft.dpi: 192' | xrdb -merge
shot2x() { import -window root -crop 1376x892+394+230 +repage "$out/$1.png"; }
LANG=C.UTF-8 "$program" &
pid=$!
xdotool search --sync --onlyvisible --name '^xelt2009 ' >/dev/null
sleep 1.2
shot2x start-2x
xdotool mousemove $((2 * (197 + 116))) $((2 * (115 + 156))) click 1
sleep 5
shot2x page-2x
kill $pid
echo "screenshots in $out"
