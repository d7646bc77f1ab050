#!/usr/bin/env bash
# Starts the program on a private X server, looks at it, clicks it and closes it.
# Usage: e2e.sh <path to xelt2009> <path to close_window>
set -euo pipefail
program=${1:?program}
close_window=${2:?close_window}
work=$(mktemp -d)
source "$(dirname "$0")/../../scripts/xvfb.sh"
start_xvfb
cleanup() { kill "$XVFB_PID" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

# Points are the window's client coordinates.
shot() { import -window root "$work/shot.png"; }
rgb() {  # rgb <client x> <client y>: "r g b" of the last shot
    convert "$work/shot.png" -crop "1x1+$((WIN_X + $1))+$((WIN_Y + $2))" \
        -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:
}
bluish() { read -r r g b < <(rgb "$1" "$2"); ((b > r + 20)); }
no_red_but_colour() { read -r r g b < <(rgb "$1" "$2"); ((r == 0 && g + b > 0)); }
same_as() { [[ "$(rgb "$1" "$2")" == "$3" ]]; }
ink() {  # ink <client x> <client y> <width> <height>: that area of the last shot is not all white
    [[ $(convert "$work/shot.png" -crop "$3x$4+$((WIN_X + $1))+$((WIN_Y + $2))" +repage \
        -colorspace Gray -format '%[fx:minima < 1]' info:) == 1 ]]
}
# The display (client 216, 64, 441 x 345) gets a white picture at the reveal's first ring, and the
# square grows a ring a tick from its top left corner: only the last rings reach its right columns
# and bottom rows, where page 1 has text.
page_filled() { ink $((216 + 400)) 64 41 345 && ink 216 $((64 + 300)) 441 45; }

start() { start_program LANG="$1" LC_ALL= LC_TIME=; }  # start <LANG>
client() { xdotool mousemove "$((WIN_X + $1))" "$((WIN_Y + $2))"; }

# --- Start screen, a topic click, closing, in a locale whose short date never arms the credit on
# any day: an American one, at most 8 characters (12/22/26). C's is longer, and depends on the Qt
# ("d MMM yyyy" in 6.4 and 6.8, "d MM yyyy" in 6.11): its 9th and 10th characters read the year
# or the month, 10 or more on some days.
start en_US.UTF-8
shot
check "banner shows the sky" bluish 400 70
check "the window system gets the icon in every size" \
    test "$(icon_sizes "$wid")" = "16x16 24x24 32x32 48x48 64x64 128x128 256x256"
advert=$(rgb 150 250)
client 10 300
sleep 0.3
shot
check "advertisement stays without the credit" same_as 150 250 "$advert"
client 116 156
xdotool click 1
sleep 0.3
shot
check "the click hides the banner" eval '! bluish 400 70'
filled=1
for _ in $(seq 40); do  # 441 ticks of 10 ms, given time on a slow or sanitized build
    sleep 0.5
    shot
    page_filled && filled=0 && break
done
check "the page fills the display" test "$filled" -eq 0
check "no error output" test -z "$(own_stderr "$work/stderr")"
"$close_window" "$wid"
status=0
timeout 5 tail --pid="$pid" -f /dev/null || status=$?
check "closing the window ends the program" test "$status" -eq 0
wait "$pid" && code=0 || code=$?
check "exit status 0" test "$code" -eq 0

# --- The credit, for a Russian user (day.month.year: the year's last two digits are 10 or more).
start ru_RU.UTF-8
client 10 300
sleep 0.3
client 12 302
sleep 0.3
shot
check "portrait painted in blue and green" no_red_but_colour 57 250
check "advertisement gone" eval '[[ "$(rgb 150 250)" != "$advert" ]]'
kill "$pid"

((failures == 0)) && echo "all end-to-end checks passed"
exit $((failures > 0))
