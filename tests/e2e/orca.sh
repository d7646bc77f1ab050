#!/usr/bin/env bash
# The program as a blind user meets it: the real Orca on a private X server and private buses,
# speaking Russian through speech-dispatcher into a silent sound card, driven by keys alone. Each
# step is a row of keys and the words that must be heard after them; the transcript (keys, then
# what Orca said) is printed as it goes. A screen reader started after the program is heard too.
# Usage: orca.sh <path to xelt2009>
# XELT_ORCA_DEBUG=<file> keeps Orca's debug output there.
# Exits 77 (skipped) while another Orca of this user runs: Orca refuses a second one, and the
# first is someone else's.
set -euo pipefail
program=${1:?program}
if pgrep -u "$(id -u)" -x orca >/dev/null; then
    echo "another Orca runs for this user; not disturbing it"
    exit 77
fi
source "$(dirname "$0")/../../scripts/xvfb.sh"

if [[ -z ${XELT_ORCA_WORK:-} ]]; then
    work=$(mktemp -d)
    # A Russian locale of the test's own, a private home whose speech goes to a null sound device
    # (with no sound card the pulse output stalls after the first sentence), and a log of all
    # that speech-dispatcher is given to say.
    mkdir -p "$work/home/.config/speech-dispatcher" "$work/run" "$work/locale" "$work/log"
    chmod 700 "$work/run"
    localedef -i ru_RU -f UTF-8 "$work/locale/ru_RU.UTF-8" 2>/dev/null || true
    cat >"$work/home/.config/speech-dispatcher/speechd.conf" <<EOF
LogLevel 5
LogDir "$work/log"
AudioOutputMethod "alsa"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
DefaultLanguage "ru"
SymbolsPreproc "char"
SymbolsPreprocFile "symbols.dic"
SymbolsPreprocFile "orca.dic"
SymbolsPreprocFile "orca-chars.dic"
EOF
    echo 'pcm.!default { type null }' >"$work/home/.asoundrc"
    start_xvfb
    trap 'kill "$XVFB_PID" 2>/dev/null || true; rm -rf "$work"' EXIT
    # A private session bus for all that follows; this script runs again inside it.
    HOME=$work/home XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/home/.config \
        XDG_CACHE_HOME=$work/home/.cache XDG_DATA_HOME=$work/home/.local/share \
        LOCPATH=$work/locale LANG=ru_RU.UTF-8 LC_ALL= XELT_ORCA_WORK=$work \
        dbus-run-session -- "$0" "$program" \
        2> >(grep -v -e 'dbus-daemon\[' -e 'SpiRegistry daemon' -e 'Openbox-Message' >&2) &&
        status=0 || status=$?
    exit "$status"
fi
work=$XELT_ORCA_WORK
unset AT_SPI_BUS_ADDRESS QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY XELT_ORCA_WORK
# Ends what this session started, and nothing else.
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done' EXIT

log=$work/log/speech-dispatcher.log
# What was given to speech since line $1 of the log, one message a line, markup dropped.
said_since() {
    [[ -f $log ]] || return 0
    tail -n +"$(($1 + 1))" "$log" | grep -a -o 'Queueing message |.*| with priority' |
        sed -e 's/^Queueing message |//' -e 's/| with priority$//' -e 's/<[^>]*>//g'
}
lines_now() { [[ -f $log ]] && wc -l <"$log" || echo 0; }
# Heard since line $1: all the words $2... (case folded).
heard() {
    local text
    text=$(said_since "$1" | tr '[:upper:]' '[:lower:]')
    for w in "${@:2}"; do
        grep -qF -- "$(tr '[:upper:]' '[:lower:]' <<<"$w")" <<<"$text" || return 1
    done
}
# Waits up to $1 s for the words $3... since line $2, then until speech has been quiet for a
# moment, so that the next step hears only its own.
wait_heard() {
    local seconds=$1 from=$2 deadline=$((SECONDS + $1)) n m
    until heard "$from" "${@:3}"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
    n=$(lines_now)
    for _ in $(seq 30); do
        sleep 0.3
        m=$(lines_now)
        [[ $(said_since "$n" | wc -l) -eq 0 ]] && break
        n=$m
    done
}
# Keys as xdotool names them, a modifier held down around its key ("ctrl+Left").
press() {
    for key in "$@"; do
        if [[ $key == *+* ]]; then
            local mods=${key%+*}
            xdotool keydown --delay 100 ${mods//+/ }
            xdotool key --delay 100 "${key##*+}"
            xdotool keyup --delay 100 ${mods//+/ }
        else
            xdotool key --delay 150 "$key"
        fi
    done
}

# step "<keys>" <word>...: presses the keys, waits for the words, prints keys and what was said.
step() {
    local from
    from=$(lines_now)
    # shellcheck disable=SC2086
    press $1
    if wait_heard 15 "$from" "${@:2}"; then ok=1; else ok=0; fi
    printf '%-22s → %s\n' "$1" "$(said_since "$from" | paste -sd'|' | sed 's/|/ ¦ /g')"
    ((ok)) || { echo "FAIL after «$1»: not heard: ${*:2}"; failures=$((failures + 1)); }
}

/usr/libexec/at-spi-bus-launcher --launch-immediately &
pids+=($!)
openbox &
pids+=($!)
speech-dispatcher -s -t 0 &
pids+=($!)
# A window mapped before the window manager runs stays unmanaged.
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done

start_program() {
    "$program" 2>>"$work/stderr" &
    app=$!
    pids+=("$app")
    wid=$(find_window)
    check "the window appears" test -n "$wid"
    [[ -n $wid ]] || exit 1
}
start_orca() {
    orca ${XELT_ORCA_DEBUG:+--debug-file "$XELT_ORCA_DEBUG"} >"$work/orca.out" 2>&1 &
    orca_pid=$!
    pids+=("$orca_pid")
}

# --- A screen reader started after the program: Orca turns accessibility on, and the program
# follows.
start_program
sleep 1
from=$(lines_now)
start_orca
check "Orca starts" wait_heard 30 "$from" "Чтение с экрана включено"
xdotool windowactivate --sync "$wid" 2>/dev/null || true
step "Tab" "Размещения с повторениями"
press "alt+F4"
check "Alt+F4 ends the program" timeout 10 tail --pid="$app" -f /dev/null

# --- The whole walk, Orca already listening.
from=$(lines_now)
start_program
check "the start is heard" wait_heard 20 "$from" "xelt2009" "Размещения"
step "Return" "Страница" "Размещения" "Размещения."
step "Tab" "Размещения с повторениями"
step "space" "Страница" "Размещения с повторениями."
step "Tab" "Сочетания"
step "Return" "Страница" "Сочетания."
step "Tab" "Сочетания с повторениями"
step "Return" "Страница" "Сочетания с повторениями."
step "shift+Tab shift+Tab shift+Tab" "Размещения"
step "space" "Страница" "Размещения."
# The page, line by line and as a whole.
step "Tab Tab Tab Tab" "Страница" "Размещения."
step "Down" "Любая упорядоченная последовательность"
step "Down" "Примечание."
step "Down" "взаимно однозначное"
step "ctrl+Home" "Размещения."
step "KP_Add" "Примеры." "восьми командах"
# The calculator: k and r typed, the count heard without leaving the field.
step "Tab" "число элементов множества" "1"
step "ctrl+a 9 0" "Результат" "90"
step "Tab" "число выбираемых элементов" "1"
step "ctrl+a 5" "Результат" "5273912160"
step "shift+Tab" "число элементов множества" "90"
step "ctrl+Left" "90"
step "ctrl+Right" "90"
step "ctrl+a 2 0 0 0" "Результат" "большое число, однако"
step "Tab" "число выбираемых элементов" "5"
step "ctrl+a 1 0 0 0" "Результат" "большое число, однако"
step "ctrl+Left" "1000"
step "ctrl+Right" "1000"
step "Tab" "Результат" "большое число, однако"
# A combination too large for the arithmetic: the overflow box, dismissed.
step "ctrl+Left" "Текст не выделен"
step "ctrl+Right" "восклицательный знак"
# Combinations of 2000 by 1000 are too large for the arithmetic: the overflow box, dismissed.
step "Tab Tab Tab" "Сочетания"
step "Return" "Floating point overflow"
step "Return" "Сочетания"
from=$(lines_now)
press "alt+F4"
check "Alt+F4 ends the program" timeout 10 tail --pid="$app" -f /dev/null
check "the program froze nowhere and said nothing on stderr" test ! -s "$work/stderr"

kill "$orca_pid" 2>/dev/null || true
((failures == 0)) && echo "all Orca checks passed"
exit $((failures > 0))
