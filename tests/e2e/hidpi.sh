#!/usr/bin/env bash
# The program on a private X server at 200 %, set as a desktop sets it (Xft.dpi 192 in the X
# resources): the window keeps its logical place and size in twice the pixels, a page shows, and
# the article breaks its first lines where it does at 100 %.
# Usage: hidpi.sh <path to xelt2009>
set -euo pipefail
program=${1:?program}
work=$(mktemp -d)
source "$(dirname "$0")/../../scripts/xvfb.sh"
XVFB_SCREEN=2560x1600x24 start_xvfb
cleanup() { kill "$XVFB_PID" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

# Without a window manager the window's client area starts at its logical (197, 115).
scale=1
start() {
    LANG=C.UTF-8 "$program" 2>"$work/stderr" &
    pid=$!
    wid=$(find_window)
    sleep 1
}
shot() { screenshot "$work/shot.png"; }
device() { echo $(($1 * scale)); }
# geometry "WxH+X+Y" of the pixels of one colour in the last shot
extent() { convert "$work/shot.png" -fill black +opaque "$1" -trim -format '%wx%h%X%Y' info:; }
# The bands of text rows of the article, inside its logical client rectangle (218, 130) to
# (638, 400), each as "top left right" in device pixels of that rectangle. Bands lower than three
# logical rows are the descenders of the line above and left out.
article_bands() {
    local x=$(device $((197 + 218))) y=$(device $((115 + 130))) w=$(device 420) h=$(device 270)
    convert "$work/shot.png" -crop "${w}x${h}+${x}+${y}" +repage -colorspace gray -threshold 50% \
        -negate "$work/article.png"
    local top=-1 row value
    while read -r row value; do
        if ((value > 0 && top < 0)); then
            top=$row
        elif ((value == 0 && top >= 0)); then
            ((row - top < 3 * scale)) || echo "$top $(ink_columns "$top" $((row - top)) "$w")"
            top=-1
        fi
    done < <(projection "$work/article.png" "1x${h}!")
}
# projection <image> <size>: "index value" of each pixel of the image scaled down to one column or
# one row; a value above 0 means ink there.
projection() {
    convert "$1" -scale "$2" -depth 16 txt:- |
        sed -n 's/^\([0-9]*\),\([0-9]*\): (\([0-9]*\).*/\1 \2 \3/p' |
        awk '{print ($1 == 0 ? $2 : $1), $3}'
}
ink_columns() {  # ink_columns <top> <height> <width>: "left right" of the ink of those rows
    convert "$work/article.png" -crop "${3}x${2}+0+$1" +repage "$work/band.png"
    projection "$work/band.png" "${3}x1!" | awk '$2 > 0 {if (l == "") l = $1; r = $1} END {print l, r}'
}

# --- At 100 %: where the article's first lines end.
start
shot
article_bands >"$work/bands-1"
stop_program

# --- At 200 %.
echo 'Xft.dpi: 192' | xrdb -merge
scale=2
start
check "window appears" test -n "$wid"
read -r width height < <(xwininfo -id "$wid" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')
check "client area 1376 x 892 device pixels" test "${width}x$height" = 1376x892
read -r left top < <(xwininfo -id "$wid" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}')
check "window at logical (197, 115)" test "$left,$top" = 394,230
shot
check "title label 624 x 24 logical" test "$(extent 'rgb(0,255,255)')" = "1248x48+$(device $((197 + 31)))+$(device $((115 + 16)))"
check "the icon in each size drawn for 200 %, once" \
    test "$(icon_sizes "$wid")" = "32x32 48x48 64x64 96x96 128x128 256x256 512x512"

# The first lines of the article: as many bands, each starting and ending where it did at 100 %
# in twice the pixels, give or take the rounding of 70 characters (a word is 20 pixels or more).
article_bands >"$work/bands-2"
same_breaks() {
    local -a one two
    mapfile -t -n 8 one <"$work/bands-1"
    mapfile -t -n 8 two <"$work/bands-2"
    ((${#one[@]} == 8 && ${#two[@]} == 8)) || return 1
    local i a b
    for i in "${!one[@]}"; do
        read -r _ l1 r1 <<<"${one[$i]}"
        read -r _ l2 r2 <<<"${two[$i]}"
        for a in "$l1 $l2" "$r1 $r2"; do
            read -r a b <<<"$a"
            ((b - 2 * a <= 12 && 2 * a - b <= 12)) || { echo "line $((i + 1)): $a vs $b"; return 1; }
        done
    done
}
check "article's first lines broken as at 100 %" same_breaks

# A topic: the page is revealed at device size.
xdotool mousemove "$(device $((197 + 116)))" "$(device $((115 + 156)))" click 1
sleep 5
shot
page_ink() {  # dark pixels inside the display area
    convert "$work/shot.png" -crop "$(device 440)x$(device 344)+$(device $((197 + 217)))+$(device $((115 + 65)))" \
        +repage -colorspace gray -threshold 50% -negate -format '%[fx:int(mean*w*h)]' info:
}
ink=$(page_ink)
check "a page shows in the display area ($ink dark pixels)" test "$ink" -gt 20000
check "the display area is white at its far corner" \
    test "$(convert "$work/shot.png" -format "%[fx:int(255*p{$(device $((197 + 650))),$(device $((115 + 395)))}.intensity)]" info:)" = 255
check "no error output" test -z "$(own_stderr "$work/stderr")"
stop_program

((failures == 0)) && echo "all end-to-end checks at 200 % passed"
exit $((failures > 0))
