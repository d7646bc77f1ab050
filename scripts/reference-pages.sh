#!/usr/bin/env bash
# Draws the reviewed reference pages again, at 100 %, 125 %, 150 % and 200 %, with what each page
# says, into tests/pages/reference/, which the page tests compare pixel for pixel and word for word.
# Where the machine's FreeType has a folder of its own there (freetype-<major>.<minor>, for one that
# rasterises otherwise than Debian 12's and 13's), the pages go there instead, and only those that
# differ from the others stay, as the tests take a picture from it only where it holds one; to start
# such a folder for a new FreeType, make it empty and run this. Look at every picture that changed
# (git status, then the pictures themselves, enlarged) before committing them: the references are
# what the tests hold as right.
# Usage: scripts/reference-pages.sh [build dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-${XELT_BUILD_DIR:-build}}
cmake --build "$build" --target render-pages
out=tests/pages/reference
release=freetype-$(dpkg-query -W -f='${Version}' libfreetype6 | cut -d. -f1,2)
own=
[[ -d $out/$release ]] && own=$out/$release
draw=${own:-$out}
if [[ -n $own ]]; then
    draw=$(mktemp -d)
    trap 'rm -rf "$draw"' EXIT
fi
"$build/tools/render-pages/render-pages" "$draw/1x" --text
"$build/tools/render-pages/render-pages" "$draw/1.25x" --scale 1.25
"$build/tools/render-pages/render-pages" "$draw/1.5x" --scale 1.5
"$build/tools/render-pages/render-pages" "$draw/2x" --scale 2
if [[ -n $own ]]; then
    # Pixels, not bytes: another libpng writes the same picture in other bytes.
    rm -rf "${own:?}"/*
    for file in "$draw"/*/*; do
        relative=${file#"$draw"/}
        if [[ $file == *.png ]]; then
            compare -metric AE "$file" "$out/$relative" null: 2>/dev/null && continue
        else
            cmp -s "$file" "$out/$relative" && continue
        fi
        mkdir -p "$(dirname "$own/$relative")"
        cp "$file" "$own/$relative"
    done
fi
# A minimal root may have no git.
! command -v git >/dev/null || git status --short -- "$out"
