#!/usr/bin/env bash
# The real program on two desktops unlike the tests' own: GTK's dark theme through Qt's GTK
# platform theme, and a Hebrew locale, whose language Qt lays out right to left. Text keeps its
# contrast on the dark theme; in Hebrew the window reads as in any other language, and only Qt's
# own context menu opens right to left.
# Usage: desktops.sh <path to xelt2009> [folder for the screenshots]
set -euo pipefail
program=${1:?program}
shots=${2:-}
work=$(mktemp -d)
source "$(dirname "$0")/../../scripts/xvfb.sh"
start_xvfb
cleanup() { kill "$XVFB_PID" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

# The Hebrew locale, made from the system's locale sources into a folder of the test's own.
mkdir -p "$work/locale"
localedef -i he_IL -f UTF-8 "$work/locale/he_IL.UTF-8" || true
check "the Hebrew locale is made" test -d "$work/locale/he_IL.UTF-8"

client() { xdotool mousemove "$((WIN_X + $1))" "$((WIN_Y + $2))"; }
shot() { screenshot "$work/$1.png"; }
keep() { [[ -z $shots ]] || cp "$work/$1.png" "$shots/$1.png"; }
# A topic chosen and its page revealed: 441 ticks, given time on a slow or sanitized build. The
# square reaches the display's right columns last, where the page's longest lines end: there the
# white paper with black ink in it, not the window's colour.
choose() {
    client "$1" "$2"
    xdotool click 1
    local _
    for _ in $(seq 40); do
        sleep 0.5
        shot reveal
        [[ $(convert "$work/reveal.png" -crop "41x345+$((WIN_X + 616))+$((WIN_Y + 64))" +repage \
            -colorspace Gray -format '%[fx:minima < 0.5 && maxima == 1]' info:) == 1 ]] && break
    done
    sleep 1
}

# luminances <shot> <client x> <y> <width> <height>: the lowest and highest relative luminance
# in that rectangle, as the accessibility guidelines compute it (linear light, Rec. 709 weights).
luminances() {
    convert "$work/$1.png" -crop "$4x$5+$((WIN_X + $2))+$((WIN_Y + $3))" +repage \
        -colorspace RGB -grayscale Rec709Luminance -format '%[fx:minima] %[fx:maxima]' info:
}
# contrast_at_least <ratio> <shot> <client x> <y> <width> <height>: a text's box holds its ground
# and its ink; the two ends of its luminances stand that far apart.
contrast_at_least() {
    local low high
    read -r low high < <(luminances "${@:2}")
    awk -v l="$low" -v h="$high" -v r="$1" \
        'BEGIN { c = (h + 0.05) / (l + 0.05); printf "      %.2f:1\n", c; exit !(c >= r) }'
}
# same_pixels [compare option...] <picture> <picture>: not one pixel differs. Told by compare's exit
# status: what it prints differs between ImageMagick 6 ("0") and 7 ("0 (0)").
same_pixels() { compare -metric AE "$@" null: >/dev/null 2>&1; }
dark() { local low high; read -r low high < <(luminances "$@"); awk -v h="$high" 'BEGIN { exit !(h < 0.2) }'; }

# --- GTK's dark theme.
start_program LANG=C.UTF-8 LC_ALL= QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark
choose 116 156  # «Сочетания»
shot dark
keep dark
check "the theme is dark: the bare window" dark dark 8 300 20 30
check "the heading on its aqua" contrast_at_least 4.5 dark 40 18 600 20
check "the page's title and definition" contrast_at_least 4.5 dark 220 84 430 30
check "«k=»" contrast_at_least 4.5 dark 32 392 17 20
check "«результат»" contrast_at_least 4.5 dark 104 360 79 20
check "a topic button" contrast_at_least 4.5 dark 60 148 110 16
# The same topic again draws the same page.
choose 116 156
shot dark-again
check "the page drawn again looks the same" same_pixels \
    -extract "441x345+$((WIN_X + 216))+$((WIN_Y + 64))" "$work/dark.png" "$work/dark-again.png"
stop_program

# --- The same window in a left-to-right language, then in Hebrew.
for locale in C.UTF-8 he_IL.UTF-8; do
    start_program LOCPATH="$work/locale" LANG=$locale LC_ALL=
    choose 116 156
    shot "$locale"
    convert "$work/$locale.png" -crop "${WIN_W}x$WIN_H+$WIN_X+$WIN_Y" +repage "$work/$locale-client.png"
    # A right click in the field k: Qt's menu opens beside the pointer, to its right in a
    # left-to-right language and to its left in a right-to-left one.
    client 70 402
    xdotool click 3
    sleep 0.5
    menu=$(xdotool search --onlyvisible --class xelt2009 | grep -vx "$wid" | head -1 || true)
    check "a context menu opens ($locale)" test -n "$menu"
    menu_x=$(xdotool getwindowgeometry --shell "$menu" | sed -n 's/^X=//p')
    menu_w=$(xdotool getwindowgeometry --shell "$menu" | sed -n 's/^WIDTH=//p')
    side=none
    ((menu_x >= WIN_X + 70 - 2)) && side=right
    ((menu_x + menu_w <= WIN_X + 70 + 2)) && side=left
    printf -v "menu_side_${locale%%.*}" '%s' "$side"
    shot "$locale-menu"
    [[ $locale == C.UTF-8 ]] || keep "$locale-menu"
    xdotool key Escape
    stop_program
done
check "in Hebrew the window reads as in English, pixel for pixel" same_pixels \
    "$work/C.UTF-8-client.png" "$work/he_IL.UTF-8-client.png"
check "Qt's own menu opens to the right in English" test "$menu_side_C" = right
check "Qt's own menu opens to the left in Hebrew" test "$menu_side_he_IL" = left

((failures == 0)) && echo "all end-to-end checks on the dark theme and in Hebrew passed"
exit $((failures > 0))
