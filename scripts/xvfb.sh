# Sourced by the scripts that run the program on a private X server.
# start_xvfb: starts Xvfb on a free display, exports DISPLAY and sets XVFB_PID. XVFB_SCREEN sets
# the screen's size (1280x800x24); the server keeps its resources (xrdb) while no client is
# connected, so that settings made before the program starts reach it.
start_xvfb() {
    local fdfile
    fdfile=$(mktemp)
    Xvfb -displayfd 5 -screen 0 "${XVFB_SCREEN:-1280x800x24}" -nolisten tcp -noreset \
        5>"$fdfile" 2>/dev/null &
    XVFB_PID=$!
    for _ in $(seq 100); do [[ -s $fdfile ]] && break; sleep 0.1; done
    DISPLAY=:$(cat "$fdfile")
    export DISPLAY
    rm -f "$fdfile"
    unset QT_QPA_PLATFORM WAYLAND_DISPLAY
}
