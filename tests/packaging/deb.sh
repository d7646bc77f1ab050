#!/usr/bin/env bash
# Builds the Debian package from the build directory into a scratch directory and reads it back.
# Usage: deb.sh <cpack> <build directory> <version> <list of the installed files>
set -euo pipefail
cpack=${1:?cpack}
build=${2:?build directory}
version=${3:?version}
expected=${4:?list of the installed files}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../../scripts/xvfb.sh"  # check()
"$cpack" --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log"
    exit 1
}
deb=$work/xelt2009_${version}_$(dpkg --print-architecture).deb

field() { dpkg-deb -f "$deb" "$1"; }
depends_on() { field Depends | tr ',' '\n' | grep -Eq "^ *$1( |$)"; }

check "package file $(basename "$deb") is made" test -f "$deb"
[[ -f $deb ]] || exit 1
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\/usr\//, "", $6); print $6 }' | LC_ALL=C sort \
    >"$work/files"
check "the package holds exactly the installed files under /usr" \
    diff <(LC_ALL=C sort "$expected") "$work/files"
check "package name" test "$(field Package)" = xelt2009
check "version" test "$(field Version)" = "$version"
check "maintainer" test "$(field Maintainer)" = "xelt2009 developers <dev@xelt.example.org>"
for dependency in libqt6widgets6 libc6 fonts-liberation2 fonts-dejavu-core fonts-dejavu-extra \
    qt6-translations-l10n; do
    check "depends on $dependency" depends_on "$dependency"
done
check "recommends qt6-wayland" test "$(field Recommends)" = qt6-wayland
echo "Depends: $(field Depends)"

# Debian's own checks of a package: not one error or warning.
lintian_status=0
lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1 ||
    lintian_status=$?
sed 's/^/    | /' "$work/lintian"
check "lintian finds no error or warning" test "$lintian_status" -eq 0

exit $((failures > 0))
