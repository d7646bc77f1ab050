# Sourced by the scripts that run the program on a private X server, and by the test scripts for
# check().

# start_xvfb [Xvfb option...]: starts Xvfb on a free display, exports DISPLAY and sets XVFB_PID.
# XVFB_SCREEN sets the screen's size (1280x800x24); the server keeps its resources (xrdb) while no
# client is connected, so that settings made before the program starts reach it.
start_xvfb() {
    local fdfile
    fdfile=$(mktemp)
    Xvfb -displayfd 5 -screen 0 "${XVFB_SCREEN:-1280x800x24}" -nolisten tcp -noreset "$@" \
        5>"$fdfile" 2>/dev/null &
    XVFB_PID=$!
    for _ in $(seq 100); do [[ -s $fdfile ]] && break; sleep 0.1; done
    DISPLAY=:$(cat "$fdfile")
    export DISPLAY
    rm -f "$fdfile"
    unset QT_QPA_PLATFORM WAYLAND_DISPLAY
}

# screenshot <png file>: the screen as the X server holds it, read by tests/e2e/screen_pixels
# (XELT_SCREEN_PIXELS names it), so that a window whose paint never reached the screen shows so.
screenshot() { "${XELT_SCREEN_PIXELS:?the path of screen_pixels}" | convert ppm:- "png:$1"; }

# check <description> <command...>: runs the command, says "ok" or "FAIL" with the description
# and counts the failures in failures.
failures=0
check() {
    if "${@:2}"; then echo "ok   $1"; else echo "FAIL $1"; failures=$((failures + 1)); fi
}

# own_stderr <file>: the lines of a program's stderr that are the program's own. Qt's accessibility
# bridge (category qt.accessibility.atspi) tells of requests a newer AT-SPI makes that it does not
# answer: Qt's, and no fault of the program.
own_stderr() { grep -v '^qt\.accessibility\.atspi: ' "$1" || true; }

# start_program <variable=value...>: starts $program with those set and its stderr in
# $work/stderr; sets pid and the window's place (WIN_*), and ends the test when no window shows.
start_program() {
    env "$@" "$program" 2>"$work/stderr" &
    pid=$!
    wid=$(find_window)
    check "window appears ($*)" test -n "$wid"
    [[ -n $wid ]] || exit 1
    window_geometry "$wid"
    sleep 0.5
}

# stop_program: ends the program start_program started, and waits for it: a window still closing
# would be found for the next one.
stop_program() { kill "$pid"; wait "$pid" 2>/dev/null || true; }

# find_window [seconds]: prints the id of the program's main window once it is shown (waiting up
# to 20 s), nothing when it did not show in time.
find_window() {
    timeout "${1:-20}" xdotool search --sync --onlyvisible --name '^xelt2009 ' | head -1 || true
}

# window_geometry <window id>: sets WIN_X, WIN_Y, WIN_W and WIN_H, the window's client area on
# the screen. There is no window manager, so no frame: client (x, y) is at (WIN_X + x, WIN_Y + y).
window_geometry() {
    read -r WIN_X WIN_Y WIN_W WIN_H < <(xdotool getwindowgeometry --shell "$1" |
        awk -F= '{v[$1] = $2} END {print v["X"], v["Y"], v["WIDTH"], v["HEIGHT"]}')
}

# icon_sizes <window id>: the sizes in the window's icon property, smallest first ("16x16 24x24").
icon_sizes() {
    xprop -len 100000000 -id "$1" -notype 32c _NET_WM_ICON | tr -d , | awk -F' = ' 'NF == 2 {
        n = split($2, v, " "); for (i = 1; i + 1 <= n; i += 2 + v[i] * v[i + 1]) print v[i] "x" v[i + 1]}' |
        sort -n | paste -sd ' '
}
