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
shot() { screenshot "$work/shot.png"; }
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

# The program's own locales, made here: a bare system has none but C.
mkdir -p "$work/locale"
for locale in en_US ru_RU; do localedef -i "$locale" -f UTF-8 "$work/locale/$locale.UTF-8" || true; done
start() { start_program LOCPATH="$work/locale" LANG="$1" LC_ALL= LC_TIME=; }  # start <LANG>
client() { xdotool mousemove "$((WIN_X + $1))" "$((WIN_Y + $2))"; }

# --- Start screen, a topic click, closing. An American short date (M/d/yy, at most 8 characters,
# which a unit test holds on every Qt) has no 9th and 10th characters: it never arms the credit,
# whatever today is. (The C locale's does on some days and Qt versions.)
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

# --- The credit, for a Russian user (dd.MM.yyyy: the 9th and 10th characters are the year's last
# two digits, 10 or more from 2010 to 2099, whatever the day).
start ru_RU.UTF-8
client 10 300
sleep 0.3
client 12 302
sleep 0.3
shot
check "portrait painted in blue and green" no_red_but_colour 57 250
check "advertisement gone" eval '[[ "$(rgb 150 250)" != "$advert" ]]'
stop_program

# --- The overflow box, on the screen itself: raised by a topic click while a reveal runs, and by
# typing on a finished page. C(100000, 50000) leaves the range of a double.
# drawn_box <how>: the box shows, with its red error icon, its text and its button drawn.
drawn_box() {
    local box bx by bw bh
    box=$(timeout 5 xdotool search --sync --onlyvisible --name '^xelt2009$' | head -1) || true
    check "the overflow box shows ($1)" test -n "$box"
    [[ -n $box ]] || return 0
    sleep 0.5
    read -r bx by bw bh < <(xdotool getwindowgeometry --shell "$box" |
        awk -F= '{v[$1] = $2} END {print v["X"], v["Y"], v["WIDTH"], v["HEIGHT"]}')
    shot
    # share <x> <y> <width> <height> <condition>: the share of that area's screen pixels that meet it
    # (the last line: ImageMagick 7.1.1 writes "list" before it once -fx has run)
    share() {
        convert "$work/shot.png" -crop "$3x$4+$((bx + $1))+$((by + $2))" +repage -fx "$5" \
            -format '%[fx:mean]' info: | tail -n 1
    }
    check "the box's ground is drawn ($1)" \
        awk "BEGIN {exit !($(share 0 0 "$bw" "$bh" 'intensity > 0.8') > 0.6)}"
    check "its error icon is drawn in red ($1)" \
        awk "BEGIN {exit !($(share 0 0 $((bw / 4)) $((bh / 2)) 'r > 0.7 && g < 0.3 && b < 0.3') > 0.1)}"
    check "its text is drawn ($1)" \
        awk "BEGIN {exit !($(share $((bw / 4)) 0 $((bw * 3 / 4)) $((bh / 2)) 'intensity < 0.4') > 0.02)}"
    check "its button is drawn ($1)" \
        awk "BEGIN {exit !($(share $((bw / 2)) $((bh / 2)) $((bw / 2)) $((bh / 2)) 'intensity < 0.6') > 0.05)}"
    xdotool key Return
    sleep 0.3
    check "Return dismisses the box ($1)" \
        eval '[[ -z $(xdotool search --onlyvisible --name "^xelt2009$") ]]'
}
start ru_RU.UTF-8
client 116 76 && xdotool click 1
client 184 402 && xdotool click --repeat 2 1 && xdotool key ctrl+a && xdotool type 50000
client 72 402 && xdotool click --repeat 2 1 && xdotool key ctrl+a && xdotool type 100000
client 116 156 && xdotool click 1
drawn_box "a topic click during a reveal"
sleep 5
client 72 402 && xdotool click --repeat 2 1 && xdotool key ctrl+a && xdotool type 100000
drawn_box "typing on a finished page"
stop_program

# --- The screen shrinking to 600 x 400 while the program runs (RandR, as a resolution is chosen):
# the window stays whole on it.
start ru_RU.UTF-8
xrandr --newmode 600x400 10 600 610 620 630 400 410 420 430
xrandr --addmode screen 600x400
xrandr --output screen --mode 600x400
sleep 0.5
window_geometry "$wid"
check "the window stays whole on a screen shrunk to 600 x 400" \
    test "$WIN_X" -ge 0 -a "$WIN_Y" -ge 0 -a $((WIN_X + WIN_W)) -le 600 -a $((WIN_Y + WIN_H)) -le 400
stop_program

((failures == 0)) && echo "all end-to-end checks passed"
exit $((failures > 0))
