#!/usr/bin/env bash
# debian-root.sh <suite> <root folder> [command...]: runs the command (./test.sh unless given) as
# root in a fresh clone of this branch's last commit, inside a minimal Debian root of that suite
# (trixie, testing, ...), as a newcomer's machine has it. The root is made with debootstrap when
# the folder holds none; XELT_FRESH_ROOT=1 makes it afresh. The mirror is the Debian archive this
# machine's apt reaches (XELT_MIRROR overrides it). Needs root (debootstrap, chroot, mounts).
set -euo pipefail
cd "$(dirname "$0")/.."
suite=${1:?suite}
root=${2:?root folder}
shift 2
(($#)) || set -- ./test.sh

mirror() {
    [[ -n ${XELT_MIRROR:-} ]] && { echo "$XELT_MIRROR"; return; }
    # The first archive apt knows that carries a Release for Debian's suites (deb822 or one-line).
    { cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources \
        2>/dev/null || true; } | awk '/^URIs:/ {print $2} /^deb / {print ($2 ~ /^\[/) ? $3 : $2}' |
        { grep -E '/debian/?$' || true; } | head -n1
}

# A root that something is mounted in (a run that was killed) is left alone: removing it would
# reach into what is mounted there, /dev among them.
if grep -q " $(realpath -m "$root")[/ ]" /proc/mounts; then
    echo "something is mounted in $root; unmount it first" >&2
    exit 1
fi
if [[ ${XELT_FRESH_ROOT:-} == 1 || ! -x $root/usr/bin/apt-get ]]; then
    rm -rf --one-file-system "$root"
    source=$(mirror)
    [[ -n $source ]] || { echo "no Debian archive in apt's sources" >&2; exit 1; }
    # debootstrap may know no script of this suite's name (testing's code name, for one); the
    # unstable one makes any suite of today.
    script=()
    [[ -e /usr/share/debootstrap/scripts/$suite ]] || script=(/usr/share/debootstrap/scripts/sid)
    debootstrap --variant=minbase "$suite" "$root" "$source" "${script[@]}"
fi
# An archive snapshot keeps Release files past their Valid-Until.
echo 'Acquire::Check-Valid-Until "false";' >"$root/etc/apt/apt.conf.d/99xelt-snapshot"

mounted=()
unmount() {
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" || true; done
}
trap unmount EXIT
mount_in() {  # mount_in <target under the root> <mount arguments...>
    mkdir -p "$root/$1"
    mount "${@:2}" "$root/$1"
    mounted+=("$root/$1")
}
# The root a mount of its own, as / is: tools that make a mount namespace (unshare, which the Orca
# test uses) change the propagation of /, which only a mount point has.
mount --bind "$root" "$root"
mounted+=("$root")
mount_in proc -t proc proc
mount_in sys -t sysfs sysfs
mount_in dev --bind /dev
mount_in dev/pts -t devpts -o newinstance,ptmxmode=0666 devpts
mount_in dev/shm -t tmpfs tmpfs
mount_in tmp -t tmpfs tmpfs
cp /etc/resolv.conf "$root/etc/" 2>/dev/null || true

# A clean clone: what is committed, nothing of this tree's builds.
rm -rf "$root/src"
git clone -q --no-hardlinks "$PWD" "$root/src"
# Only the build's and the tests' parallelism pass in from this machine's environment.
passed=()
for name in CMAKE_BUILD_PARALLEL_LEVEL CTEST_PARALLEL_LEVEL; do
    if [[ -n ${!name:-} ]]; then passed+=("$name=${!name}"); fi
done
env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root TERM=dumb "${passed[@]}" \
    chroot "$root" /bin/bash -c 'cd /src && "$@"' command "$@"
