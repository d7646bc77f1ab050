#!/usr/bin/env bash
# The program as a blind user meets it: the real Orca on a private X server and private buses,
# speaking Russian through speech-dispatcher into a silent sound card, driven by keys alone. Each
# step is a row of keys and what must be heard after them; the transcript (keys, then what Orca
# said) is printed as it goes. First a screen reader started after the program, then the whole
# walk with Orca listening from the start.
# Usage: orca.sh <path to xelt2009>
# XELT_ORCA_DEBUG=<file> keeps Orca's debug output there.
# Exits 77 (skipped) where Orca refuses to start beside another Orca it sees: one of the same user
# outside the test's own process namespace, where the system grants the test none.
set -Eeuo pipefail
program=${1:?program}
source "$(dirname "$0")/../../scripts/xvfb.sh"
another_orca="another Orca runs for this user; not disturbing it"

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
    # Mouse review on: Orca 43 and 48 read it from their settings file; 51 is told further on.
    mkdir -p "$work/home/.local/share/orca"
    echo '{"general": {"enableMouseReview": true}, "profiles": {"default": {"profile":
        ["Default", "default"]}}, "pronunciations": {}, "keybindings": {}}' \
        >"$work/home/.local/share/orca/user-settings.conf"
    # Every process of the session below inherits this mark: what outlives the session (a bus
    # service started on demand, say) is found by it and ended by its pid.
    mark=XELT_ORCA_SESSION=$work
    marked() { { grep -lsxzF "$mark" /proc/[0-9]*/environ || true; } | cut -d/ -f3; }
    cleanup() {
        local left
        for _ in $(seq 50); do
            left=$(marked)
            [[ -z $left ]] && break
            sleep 0.1
        done
        if [[ -n $left ]]; then
            echo "still running after the session, ended now:"
            # shellcheck disable=SC2086
            ps -o pid=,args= -p "${left//$'\n'/,}" || true
            # shellcheck disable=SC2086
            kill $left 2>/dev/null || true
        fi
        rm -rf "$work"
    }
    trap cleanup EXIT
    # Orca allows one Orca a user, which it looks for among the processes it sees. In a process
    # namespace of its own, where the system grants one, it sees this session's alone: another
    # user's session, or another test's, neither stops it nor is disturbed.
    # Its X server runs there too, in a network namespace of its own, so that no display of
    # another session is touched: mouse review finds the program under the pointer by its process
    # as the X server knows it, and on the bus as the namespace numbers it.
    isolated=()
    if unshare --pid --fork --mount-proc --net true 2>/dev/null; then
        isolated=(env XELT_ORCA_ISOLATED=1 unshare --pid --fork --mount-proc --net --kill-child)
    fi
    # A private session bus for all that follows; this script runs again inside it.
    env "$mark" HOME="$work/home" XDG_RUNTIME_DIR="$work/run" \
        XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache" \
        XDG_DATA_HOME="$work/home/.local/share" LOCPATH="$work/locale" LANG=ru_RU.UTF-8 LC_ALL= \
        XELT_ORCA_WORK="$work" "${isolated[@]}" dbus-run-session -- "$0" "$program" \
        2> >(grep -v -e 'dbus-daemon\[' -e 'SpiRegistry daemon' -e 'Openbox-Message' \
            -e 'speechd: Speech Dispatcher' >&2) &&
        status=0 || status=$?
    exit "$status"
fi
work=$XELT_ORCA_WORK
# A command of the test's own that fails ends it (set -e): said, so that it is not taken for Orca's.
trap 'echo "FAIL the test itself stopped at line $LINENO: $BASH_COMMAND"' ERR
unset AT_SPI_BUS_ADDRESS QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY XELT_ORCA_WORK
# Ends what this session started, and nothing else, the X server (started first) last.
pids=()
trap 'for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done' EXIT
# Isolated, the X server leaves no lock and no socket in the shared /tmp: its socket is abstract,
# of the namespace's network alone.
if [[ -n ${XELT_ORCA_ISOLATED:-} ]]; then start_xvfb -nolock -nolisten unix; else start_xvfb; fi
pids+=("$XVFB_PID")

log=$work/log/speech-dispatcher.log
# What was given to speech since line $1 of the log, one message a line, markup dropped. A
# message can hold line breaks (a sentence of a page ends with one): it is joined.
said_since() {
    [[ -f $log ]] || return 0
    tail -n +"$(($1 + 1))" "$log" | perl -0777 -ne '
        while (/Queueing message \|(.*?)\| with priority/gs) {
            my $m = $1;
            $m =~ s/<[^>]*>//g;
            $m =~ s/\s*\n\s*/ /g;
            $m =~ s/^\s+|\s+$//g;
            print "$m\n";
        }'
}
lines_now() { [[ -f $log ]] && wc -l <"$log" || echo 0; }
# Orca 51 says that a text is selected in a message of its own after the text ("1", "выделен"),
# where 43 and 48 say "1 выделен.": joined here into the older words, so that a step wants the
# selected text said once in the words of either.
joined_selection() {
    perl -ne 'chomp;
        if ($_ eq "выделен" && defined $p) { $p .= " выделен." }
        else { print "$p\n" if defined $p; $p = $_ }
        END { print "$p\n" if defined $p }'
}
# Whether what was said since line $1 holds each of $2... (case folded): a word is found within a
# message, "=text" is a whole message, "a|b" is either (the words of different Orcas), and "!"
# before the whole means it must not be said.
heard() {
    local text want alternatives
    text=$(said_since "$1" | joined_selection | tr '[:upper:]' '[:lower:]')
    for w in "${@:2}"; do
        want=$(tr '[:upper:]' '[:lower:]' <<<"${w#!}")
        local found=0
        IFS='|' read -ra alternatives <<<"$want"
        for want in "${alternatives[@]}"; do
            if [[ $want == =* ]]; then
                grep -qxF -- "${want#=}" <<<"$text" && found=1
            else
                grep -qF -- "$want" <<<"$text" && found=1
            fi
        done
        if [[ $w == !* ]]; then ((!found)) || return 1; else ((found)) || return 1; fi
    done
}
# What Orca says of the push button named $1: Orca 43 "нажимаемая кнопка.", 48 and 51 "кнопка".
button() { echo "=$1 нажимаемая кнопка.|=$1 кнопка.|=$1 кнопка"; }
# A field's value $1 that Tab selects whole, as Orca says it: Orca 43 and 48 in one utterance with
# the selection, 51 the value and then "выделен", which joined_selection joins. once_selected $1
# holds it said once: not also alone.
selected() { echo "=$1 выделен."; }
once_selected() { echo "!=$1"; }
# Waits up to $1 s for what step $3... wants since line $2, then until speech has been quiet for
# a moment ($quiet s, 0.3 unless set), so that the next step hears only its own; and checks once
# more on what came late.
wait_heard() {
    local from=$2 deadline=$((SECONDS + $1)) n
    until heard "$from" "${@:3}"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
    n=$(lines_now)
    for _ in $(seq 30); do
        sleep "${quiet:-0.3}"
        [[ $(said_since "$n" | wc -l) -eq 0 ]] && break
        n=$(lines_now)
    done
    heard "$from" "${@:3}"
}
# The keycode of the key that gives keysym $1 with no modifier. Given a keypad key's name, xdotool
# may take a level of that key that needs a modifier and hold that modifier down too (Alt with
# KP_Add in testing's keymap, where Orca 51 hears Alt+KP_Add); a key's code sends it alone.
# awk reads to the end: leaving at the first match would end xmodmap by SIGPIPE while it still
# writes, now and then, and pipefail would end the test there.
keycode_of() { xmodmap -pke | awk -v k="$1" '$4 == k && !n++ {print $2}'; }
# Keys as xdotool names them; a modifier is held down around its key ("ctrl+Left"). Keys in a row
# without one go in one burst, 100 ms apart, as a typist types.
press() {
    local burst=()
    for key in "$@"; do
        if [[ $key == KP_* ]]; then key=$(keycode_of "$key"); fi
        if [[ $key == *+* ]]; then
            if ((${#burst[@]})); then xdotool key --delay 100 "${burst[@]}"; fi
            burst=()
            local mods=${key%+*}
            xdotool keydown --delay 100 ${mods//+/ }
            xdotool key --delay 100 "${key##*+}"
            xdotool keyup --delay 100 ${mods//+/ }
        else
            burst+=("$key")
        fi
    done
    if ((${#burst[@]})); then xdotool key --delay 100 "${burst[@]}"; fi
}

# step "<keys>" <wanted>...: presses the keys, waits for what is wanted (see heard), prints the
# keys and what was said. With XELT_ORCA_DO set, that command runs in place of the keys.
step() {
    local from ok
    from=$(lines_now)
    # shellcheck disable=SC2086
    if [[ -n ${XELT_ORCA_DO:-} ]]; then eval "$XELT_ORCA_DO"; else press $1; fi
    # Up to 15 s a step, while the whole stays well inside ctest's time: a program that froze
    # fails each step at once, and the test still ends and cleans up by itself.
    if wait_heard $((SECONDS < 210 ? 15 : 1)) "$from" "${@:2}"; then ok=1; else ok=0; fi
    printf '%-24s → %s\n' "$1" "$(said_since "$from" | paste -sd'|' | sed 's/|/ ¦ /g')"
    ((ok)) || { echo "FAIL after «$1»: wanted ${*:2}"; failures=$((failures + 1)); }
}

/usr/libexec/at-spi-bus-launcher --launch-immediately &
pids+=($!)
openbox &
pids+=($!)
speech-dispatcher -s -t 0 &
pids+=($!)
# A window mapped before the window manager runs stays unmanaged; an Orca started before speech
# listens goes without speech at first, its greeting lost.
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
        [[ -S $XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock ]] && break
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
# Starts Orca and waits for its greeting. Orca refuses to run beside another Orca of this user,
# which may have started since this test looked: then the test is skipped.
start_orca() {
    local from
    from=$(lines_now)
    orca ${XELT_ORCA_DEBUG:+--debug-file "$XELT_ORCA_DEBUG"} >"$work/orca.out" 2>&1 &
    orca_pid=$!
    orca_started=$SECONDS
    pids+=("$orca_pid")
    for _ in $(seq 300); do
        heard "$from" "Чтение с экрана включено" && break
        if ! kill -0 "$orca_pid" 2>/dev/null; then
            grep -q -e '--replace' "$work/orca.out" && { echo "$another_orca"; exit 77; }
            break
        fi
        sleep 0.1
    done
    check "Orca starts" heard "$from" "Чтение с экрана включено"
}
program_ends() {
    press "alt+F4"
    check "Alt+F4 ends the program" timeout 10 tail --pid="$app" -f /dev/null
}

# --- A screen reader started after the program: Orca turns accessibility on, and the program
# follows, with the page in the tab chain and a topic's choice said.
start_program
from=$(lines_now)
start_orca
# Orca greets before it listens to the program: it has taken the window up when it has said the
# window and its focused control, as it says them to a user who starts it there.
check "Orca, started, says the window and its focus" \
    wait_heard 20 "$from" "xelt2009" "$(button "Размещения")"
printf '%-24s → %s\n' "(Orca starts)" "$(said_since "$from" | paste -sd'|' | sed 's/|/ ¦ /g')"
step "Tab" "$(button "Размещения с повторениями")"
step "Return" "=Страница Размещения с повторениями. Размещения с повторениями. Результат равен 1"
step "Tab Tab Tab" "Страница Размещения с повторениями только для чтения текст"
program_ends

# --- The whole walk, Orca already listening. Orca 48 keeps the objects of a program that closed
# as gone, by a key that an object of the program started next may share (the focused button,
# then unheard), until it forgets them all, a minute after its start: the program starts after.
sleep $((orca_started + 62 - SECONDS > 0 ? orca_started + 62 - SECONDS : 0))
from=$(lines_now)
start_program
check "the start is heard" wait_heard 20 "$from" "xelt2009" "$(button "Размещения")"
printf '%-24s → %s\n' "(the start)" "$(said_since "$from" | paste -sd'|' | sed 's/|/ ¦ /g')"
# The article, read across its broken words: every caret key a new reading position, said once.
step "shift+Tab" "Статья Волнолёт"
step "Down Down" "переключается между"
step "Down" "колеблется около" "!переключается"
step "Up" "переключается между" "!колеблется"
step "Home ctrl+Right ctrl+Right ctrl+Right ctrl+Right ctrl+Right ctrl+Right ctrl+Right ctrl+Right" \
    "переключается" "!=переклю" "!=чается"
# A line's either end is the reading line's: End on "переклю-" is past "чается ... частный", not
# on "чается", and Home from "полной" goes to the line's first letter. A letter typed and deleted
# is heard deleted as itself. Orca 51 says a capital letter alone in small, which tr does not
# fold: both are wanted.
step "ctrl+Home Down Down" "переключается между"
step "End" "!=ч" "пустое|пусто"
step "Home ctrl+Right ctrl+Right ctrl+Right ctrl+Right ctrl+Right ctrl+Right ctrl+Right ctrl+Right \
ctrl+Right ctrl+Right" "полной"
step "Home" "=П|=п"
step "Cyrillic_zhe" "=ж"
step "BackSpace" "=ж" "!пробел"
step "Tab" "$(button "Размещения")"
# Each topic, its choice said while the focus stays on its button, the first with the count it
# brings, the others without it, which they keep.
step "Return" "=Страница Размещения. Размещения. Результат равен 1"
step "Tab" "$(button "Размещения с повторениями")"
step "space" "=Страница Размещения с повторениями. Размещения с повторениями."
step "Tab" "$(button "Сочетания")"
step "Return" "=Страница Сочетания. Сочетания."
step "Tab" "$(button "Сочетания с повторениями")"
step "Return" "=Страница Сочетания с повторениями. Сочетания с повторениями."
step "shift+Tab shift+Tab shift+Tab" "$(button "Размещения")"
step "space" "=Страница Размещения. Размещения."
# The page, line by line (each line whole, to its full stop) and as a whole.
step "Tab Tab Tab Tab" "Страница Размещения только для чтения текст" "=Размещения."
step "Down" "=Любая упорядоченная последовательность эр различных элементов множества М из ка \
элементов называется размещением а из ка по эр из ка элементов по эр."
step "Down" "=Примечание."
step "Down" "взаимно однозначное" "эр в множество М."
# A page at once: Page Down and Page Up go to its last and first line; Shift selects.
step "Page_Down" "учавствующих в соревновании." "!=Примечание."
step "Page_Up" "=Размещения."
step "shift+Down" "выделен" "!Текст не выбран"
step "ctrl+Home" "=Размещения."
# Say all reads on into the fields after the page, with longer pauses: it has ended when speech
# has been quiet for longer, and the next step hears none of it.
quiet=2 step "KP_Add" "=Размещения." "=Примечание." "=Из определения следует, что эр меньше или равно ка." \
    "=Примеры." "восьми командах. учавствующих в соревновании."
# The pointer over the page, mouse review on: a drawn line says that line, wherever the page
# draws it, and a formula its reading, anywhere on it (here its fraction's numerator). Orca
# says the page itself as the pointer enters it, the line under the pointer from then on. Then the
# pointer leaves the window. The page's place on the screen: the window's client area as the X
# server places it under the window manager's frame, the page at (216, 64) in it.
read -r page_x page_y < <(xwininfo -id "$wid" |
    awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x + 216, y + 64}')
point_at() { xdotool mousemove $((page_x + $1)) $((page_y + $2)); }
# Orca 51 keeps its settings in GSettings rather than the file: it is told over its own bus name.
orca51=0
if gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner org.gnome.Orca1.Service | grep -q true; then
    gdbus call --session --dest org.gnome.Orca1.Service \
        --object-path /org/gnome/Orca1/Service/MousePresenter \
        --method org.freedesktop.DBus.Properties.Set org.gnome.Orca1.MousePresenter IsEnabled \
        '<true>' >/dev/null
    orca51=1
fi
# Orca 51 beside AT-SPI 2.62 takes the pointer from AT-SPI's device, which tells it of no
# movement on this X server: where that Orca does not say the page as the pointer enters it, the
# steps that follow cannot be heard either, and are left out.
from=$(lines_now)
point_at 180 30
if wait_heard 15 "$from" "Страница Размещения"; then
    printf '%-24s → %s\n' "(pointer on the title)" "$(said_since "$from" | paste -sd'|' | sed 's/|/ ¦ /g')"
    XELT_ORCA_DO='point_at 200 150' step "(pointer on «получаем»)" \
        "=При эр равно ка получаем перестановки множества М." "!Из определения"
    XELT_ORCA_DO='point_at 50 210' step "(pointer on the formula)" \
        "=А из ка по эр равно ка факториал, делённое на ка минус эр факториал, равно ка, \
умноженное на ка минус 1, и так далее, умноженное на ка минус эр плюс 1." "!Число А"
elif ((orca51)); then
    echo "(pointer on the title)   → nothing: this Orca hears no pointer here; its steps left out"
else
    echo "FAIL after «(pointer on the title)»: wanted Страница Размещения"
    failures=$((failures + 1))
fi
XELT_ORCA_DO='xdotool mousemove 0 0' step "(pointer off the window)"
# The calculator: k and r typed, the count heard without leaving the field, a burst of keys
# once for its last; Ctrl+Left and Ctrl+Right in each field. A field's text, selected by Tab, is
# said once, with the field.
step "Tab" "ка, число элементов множества" "$(selected "1")" "$(once_selected "1")" "Результат равен 1"
step "ctrl+a 9 0" "=Результат равен 90" "!=Результат равен 9"
step "Tab" "эр, число выбираемых элементов" "$(selected "1")" "$(once_selected "1")" "Результат равен 90"
step "ctrl+a 5" "=Результат равен 5273912160"
step "shift+Tab" "ка, число элементов множества" "$(selected "90")" "$(once_selected "90")" "Результат равен 5273912160"
step "ctrl+Left" "=90"
step "ctrl+Right" "=90"
# Flat review, line by line up from the field k to the formula's: the count is said there once,
# by the result field beside the formula, not also in the formula's name.
review_up_to_formula() {
    local from
    from=$(lines_now)
    for _ in $(seq 8); do
        press KP_Home
        wait_heard 3 "$from" "Формула" && return
    done
}
XELT_ORCA_DO=review_up_to_formula step "(flat review up to the formula)" \
    "Формула ка факториал, делённое на ка минус эр факториал" "!Результат равен"
# Another topic with k and r filled in says its count once, after the page's name; the result
# field is heard as the number it shows (" 4.39492680000000E+0007"), once, also on where-am-I.
step "shift+Tab shift+Tab shift+Tab" "$(button "Сочетания")"
step "Return" "=Страница Сочетания. Сочетания. Результат равен 43949268"
step "Tab Tab Tab Tab" "эр, число выбираемых элементов" "$(selected "5")"
step "Tab" "Результат" "$(selected "43949268")" "$(once_selected "43949268")" "!E+" "!Результат равен"
step "KP_Enter" "Результат" "$(selected "43949268")" "!E+" "!Результат равен"
step "shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab" \
    "$(button "Размещения")"
step "Return" "=Страница Размещения. Размещения. Результат равен 5273912160"
step "Tab Tab Tab Tab Tab" "ка, число элементов множества" "$(selected "90")"
# Emptied, the field says why there is no count, once for the two keys.
step "BackSpace BackSpace" "=Нет результата, поле ка пусто" "!Результат равен"
step "ctrl+a 2 0 0 0" "=большое число, однако!" "!Результат равен" "!Нет результата"
step "Tab" "эр, число выбираемых элементов" "$(selected "5")" "большое число, однако!"
step "ctrl+a 1 0 0 0" "=большое число, однако!" "!Результат равен"
step "ctrl+Left" "=1000"
step "ctrl+Right" "=1000"
step "Tab" "=Результат текст.|=Результат текст" "$(selected "большое число, однако!")" "$(once_selected "большое число, однако!")"
step "ctrl+Left" "Текст не выделен"
step "ctrl+Right" "восклицательный знак|=!"
# Combinations of 2000 by 1000 are too large for the arithmetic: the overflow box, dismissed.
step "Tab Tab Tab" "$(button "Сочетания")"
step "Return" "=Страница Сочетания. Сочетания." "Floating point overflow" "$(button "OK")"
step "Return" "$(button "Сочетания")"
# A count past 12 digits, said in words a listener keeps; the field read with every digit.
step "Tab Tab Tab Tab" "эр, число выбираемых элементов"
step "ctrl+a 1 0 0" \
    "=Результат равен примерно одна целая девяносто шесть тысячных на десять в степени 171"
step "Tab" "Результат" "1,09606" "в степени 171" "!E+" "!Результат равен"
# Minimised and restored, the window and the focused control are heard again.
XELT_ORCA_DO='xdotool windowminimize "$wid"; sleep 1; xdotool windowactivate "$wid"' \
    step "(minimise, restore)" "xelt2009" "Результат"
program_ends

# --- Orca started while the error box is open: the box is heard with its button, not the row
# that holds the button. The walk's Orca ends first, and accessibility is switched off again,
# which it left on. The keys choose «Сочетания», and k = 2000, r = 1000, too large for the
# arithmetic, are typed into the fields clicked, not reached by Tab: under Qt 6.8 and later the
# page is in the tab chain before any Orca runs. The program is ended by its pid: under a second
# Orca, Orca 51 at times hears no F4 of Alt+F4.
kill "$orca_pid"
check "the walk's Orca ends" timeout 10 tail --pid="$orca_pid" -f /dev/null
gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled '<false>' >/dev/null
start_program
# Keys before the window manager has given the window the focus are lost.
for _ in $(seq 100); do
    [[ $(xdotool getactivewindow 2>/dev/null) == "$wid" ]] && break
    sleep 0.1
done
sleep 0.5
# At a place in the window: openbox's frame misleads xdotool's window geometry by its title bar.
type_into() { xdotool mousemove --window "$wid" "$1" "$2" click 1; press "${@:3}"; }
press Tab Tab Return
type_into 72 402 ctrl+a 2 0 0 0
type_into 184 402 ctrl+a 1 0 0 0
xdotool mousemove 0 0
check "the error box opens" timeout 10 xdotool search --sync --onlyvisible --name '^xelt2009$'
from=$(lines_now)
start_orca
check "Orca, started over the error box, says it and its button" \
    wait_heard 20 "$from" "Floating point overflow" "$(button "OK")" "!панель"
printf '%-24s → %s\n' "(Orca starts)" "$(said_since "$from" | paste -sd'|' | sed 's/|/ ¦ /g')"
step "KP_Enter" "$(button "OK")" "!панель"
step "Return" "эр, число выбираемых элементов"
kill "$app"
check "the program ends" timeout 10 tail --pid="$app" -f /dev/null

# Qt's bridge waits 100 ms for Orca to take each key and, on a loaded machine, warns that it
# did not and hands the key on itself, and then of Orca's late answer: not the program's fault.
own_stderr "$work/stderr" | grep -v -e 'QSpiApplication::keyEventError' \
    -e 'QSpiApplication::notifyKeyboardListenerCallback with no queued key' >"$work/stderr-own" || true
check "the program froze nowhere and said nothing on stderr" test ! -s "$work/stderr-own"
sed 's/^/    stderr: /' "$work/stderr"

((failures == 0)) && echo "all Orca checks passed"
exit $((failures > 0))
