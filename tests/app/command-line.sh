#!/usr/bin/env bash
# The program started from a terminal: --help and --version answer on stdout and exit 0 without
# opening a window; where it cannot open a display or load the platform plugin, it says which in
# one line on stderr and exits 1. No display is given, so a window attempted fails the check.
# Usage: command-line.sh <path to xelt2009> <version>
set -uo pipefail
program=${1:?program}
version=${2:?version}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../../scripts/xvfb.sh"  # check()

# start <variables...> -- <arguments...>: runs the program without a display; sets status.
start() {
    local vars=()
    while [[ $1 != -- ]]; do vars+=("$1"); shift; done
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${vars[@]}" "$program" "$@" \
        >"$work/out" 2>"$work/err"
    status=$?
}
says() { grep -q -- "$2" "$work/$1"; }  # says <out|err> <pattern>
lines() { [[ $(wc -l <"$work/$1") -eq $2 ]]; }  # lines <out|err> <count>
show() { sed 's/^/    | /' "$work/out" "$work/err"; }

for option in --help -h; do
    start -- "$option"
    check "$option exits 0" test "$status" -eq 0
    check "$option prints its usage" says out "^Usage: xelt2009 "
    check "$option names --version" says out "--version"
    check "$option prints nothing on stderr" lines err 0
done
show

start -- --version
check "--version exits 0" test "$status" -eq 0
check "--version prints the name and version alone" test "$(cat "$work/out")" = "xelt2009 $version"
check "--version prints nothing on stderr" lines err 0

start DISPLAY=:nowhere --
check "without a display: exit status 1" test "$status" -eq 1
check "without a display: one line saying so" eval 'lines err 1 && says err "cannot open a display"'
show

# A scale factor that gives no usable window is refused before any display is opened; a usable one
# goes on to look for the display, one below 1 saying that it shows at 1.
for factor in 0 -1 1e9 nan inf 11 abc; do
    start QT_SCALE_FACTOR="$factor" --
    check "QT_SCALE_FACTOR=$factor: exit status 1" test "$status" -eq 1
    check "QT_SCALE_FACTOR=$factor: one line naming it" \
        eval 'lines err 1 && says err "^xelt2009: QT_SCALE_FACTOR=$factor is no scale"'
done
show
for factor in 2 10 0.5 0.75; do
    start DISPLAY=:nowhere QT_SCALE_FACTOR="$factor" --
    check "QT_SCALE_FACTOR=$factor: taken, then no display" says err "cannot open a display"
done
check "QT_SCALE_FACTOR=0.75: said to show at 1" \
    eval 'lines err 2 && says err "QT_SCALE_FACTOR=0.75: shown at 1"'
show

for how in "QT_QPA_PLATFORM=bogus --" "-- -platform bogus"; do
    # shellcheck disable=SC2086  # the words of $how are the variables and the arguments
    start $how
    check "platform plugin bogus ($how): exit status 1" test "$status" -eq 1
    check "platform plugin bogus ($how): one line naming the plugin" \
        eval 'lines err 1 && says err "platform plugin \"bogus\" could not be loaded"'
    check "platform plugin bogus ($how): not about the display" eval '! says err DISPLAY'
    show
done

exit $((failures > 0))
