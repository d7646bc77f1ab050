#!/usr/bin/env bash
# Runs the program on a private X server under strace for a few seconds, with a fresh home and
# runtime directory as on a first login and no session bus, and checks that it started no other
# program, changed no file (only the system's font cache may be written), looked for no file of its
# own, left no process behind and printed nothing on stderr.
# Usage: clean-run.sh <path to xelt2009>
set -euo pipefail
program=${1:?program}
work=$(mktemp -d)
home=$work/home
runtime=$work/runtime
mkdir -m 700 "$home" "$runtime"
source "$(dirname "$0")/../../scripts/xvfb.sh"
start_xvfb
pid=
tracer=
# The processes strace follows. strace holds out against SIGTERM while it has any, so they are
# ended first; a helper that the program started is one of them.
traced() {
    grep -lx "TracerPid:[[:space:]]*$tracer" /proc/[0-9]*/status 2>/dev/null | cut -d/ -f3 || true
}
cleanup() {
    [[ -z $pid ]] || kill "$pid" 2>/dev/null || true
    if [[ -n $tracer ]]; then
        traced | xargs -r kill -KILL 2>/dev/null || true
        kill -KILL "$tracer" 2>/dev/null || true
    fi
    kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Every call that can change the file system, with the *at forms that Qt and the C library
# prefer (QFile::rename is renameat2, rm is unlinkat).
calls=open,openat,openat2,creat,truncate,rename,renameat,renameat2,unlink,unlinkat,rmdir
calls+=,mkdir,mkdirat,link,linkat,symlink,symlinkat,execve,execveat
env -u LC_ALL -u QT_QPA_PLATFORM -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME \
    -u XDG_STATE_HOME -u DBUS_SESSION_BUS_ADDRESS HOME="$home" XDG_RUNTIME_DIR="$runtime" \
    LANG=C.UTF-8 strace -qq -ff -s 4096 -e trace="$calls" -o "$work/trace" "$program" \
    2>"$work/stderr" &
tracer=$!
wid=$(find_window)
[[ -n $wid ]] || { echo "FAIL the window did not appear"; exit 1; }
pid=$(xdotool getwindowpid "$wid")
window_geometry "$wid"
# A topic button: its page is drawn with the layout's fonts.
xdotool mousemove $((WIN_X + 116)) $((WIN_Y + 156)) click 1
sleep 3
kill "$pid" || { echo "FAIL the program ended by itself"; exit 1; }
pid=
# strace ends once every process it follows has ended: give them 5 s, then name and end those left.
for _ in $(seq 50); do
    kill -0 "$tracer" 2>/dev/null || break
    sleep 0.1
done
survivors=$(traced | paste -sd, | xargs -r ps -o pid=,args= -p)
traced | xargs -r kill -KILL 2>/dev/null || true
wait "$tracer" || true
tracer=

cache=$home/.cache
written_outside() {  # written_outside <path>: true unless the path may be written
    case $1 in
        /dev/* | /proc/* | /var/cache/fontconfig | /var/cache/fontconfig/*) return 1 ;;
        "$cache" | "$cache"/fontconfig | "$cache"/fontconfig/*) return 1 ;;
    esac
}
# Lines are `name(args) = result`; a failed call (= -1) changed nothing. An open changes a file
# only when it may write or create it; every other traced call changes what it names. Qt looks
# for plugins beside the program, whose path may well carry the program's name.
appdir=$(dirname "$(readlink -f "$program")")
changes=()
own=()
started=()
while IFS= read -r line; do
    [[ $line =~ ^([a-z0-9_]+)\((.*)\)\ +=\ (.*)$ ]] || continue
    name=${BASH_REMATCH[1]} args=${BASH_REMATCH[2]} result=${BASH_REMATCH[3]}
    # Only strace's own start of the program may run a program, a failed attempt counts too.
    if [[ $name == execve* ]]; then
        [[ $args == \"$program\"* ]] || started+=("$line")
        continue
    fi
    changed=1
    [[ $result == -1* || ($name == open* && ! $args =~ O_WRONLY|O_RDWR|O_CREAT|O_TRUNC) ]] &&
        changed=0
    while [[ $args =~ \"([^\"]*)\"(.*)$ ]]; do
        path=${BASH_REMATCH[1]} args=${BASH_REMATCH[2]}
        [[ $path != "$appdir"/* && $path == *xelt2009* ]] && own+=("$line")
        ((changed)) && written_outside "$path" && changes+=("$line") && changed=0
    done
done < <(cat "$work"/trace.*)

failures=0
if ((${#started[@]})); then
    echo "FAIL the program started other programs:"
    printf '    %s\n' "${started[@]}"
    failures=1
else
    echo "ok   no other program started"
fi
if [[ -n $survivors ]]; then
    echo "FAIL processes outlived the program:"
    sed 's/^/    /' <<<"$survivors"
    failures=1
else
    echo "ok   nothing outlived the program"
fi
if ((${#changes[@]})); then
    echo "FAIL the program changed files:"
    printf '    %s\n' "${changes[@]}"
    failures=1
else
    echo "ok   no file written, created, renamed or removed outside /dev, /proc and the font cache"
fi
# Qt reads its own configuration; a setting of the program's would carry the program's name.
if ((${#own[@]})); then
    echo "FAIL the program looked for files of its own:"
    printf '    %s\n' "${own[@]}"
    failures=1
else
    echo "ok   no file of its own looked for"
fi
left=$(find "$home" "$runtime" -mindepth 1 ! -path "$cache" ! -path "$cache/fontconfig*")
if [[ -n $left ]]; then
    echo "FAIL left in the home or runtime directory:"
    echo "$left"
    failures=1
else
    echo "ok   home and runtime directory hold nothing new"
fi
if [[ -s $work/stderr ]]; then
    echo "FAIL output on stderr:"
    cat "$work/stderr"
    failures=1
else
    echo "ok   nothing on stderr"
fi
exit "$failures"
