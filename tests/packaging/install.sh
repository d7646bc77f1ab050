#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks the tree a desktop expects there.
# Usage: install.sh <cmake> <build directory> <list of the installed files>
set -euo pipefail
cmake=${1:?cmake}
build=${2:?build directory}
expected=${3:?list of the installed files}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../../scripts/xvfb.sh"  # check()
prefix=$work/usr
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

desktop=$prefix/share/applications/xelt2009.desktop
entry() { sed -n "s/^$1=//p" "$desktop"; }  # entry <key>: its value in the main group
square_png() { file -b "$1" | grep -q "^PNG image data, $2 x $2,"; }

(cd "$prefix" && find . ! -type d -printf '%P\n' | LC_ALL=C sort) >"$work/files"
check "the installed files are exactly the expected ones" diff <(LC_ALL=C sort "$expected") "$work/files"
check "the program is executable" test -x "$prefix/bin/xelt2009"
for png in "$prefix"/share/icons/hicolor/*/apps/xelt2009.png; do
    folder=$(basename "$(dirname "$(dirname "$png")")")  # 16x16, or 16x16@2 for twice the pixels
    size=${folder%%x*}
    [[ $folder == *@2 ]] && size=$((2 * size))
    check "icon in $folder is $size pixels square" square_png "$png" "$size"
done

check "desktop entry is valid" desktop-file-validate "$desktop"
check "desktop entry starts the installed program" test -x "$prefix/bin/$(entry Exec)"
check "desktop entry names the installed icon" \
    test -f "$prefix/share/icons/hicolor/48x48/apps/$(entry Icon).png"
check "metainfo is valid" appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml
# The tree check also ties the metainfo to its desktop entry and its file name to its id.
check "installed tree is valid for AppStream" appstreamcli validate-tree --no-net "$prefix"

exit $((failures > 0))
