#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders every embedded picture afresh from its SVG source (assets/render.sh, in a copy of the
# folder) and compares the result with the PNG files in assets/ by what they show (same_picture.py:
# the anti-aliasing of another rasteriser's version passes, a changed drawing does not): a picture
# edited without its source, or a source changed without rendering it again, fails here. Also
# checks that every picture the program embeds is one the script makes.
#
# usage: check_render.sh <source-dir>
set -uo pipefail

if [ $# -ne 1 ] || [ ! -x "$1/assets/render.sh" ]; then
    echo "usage: $0 <source-dir>" >&2
    exit 2
fi
source_dir=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
for tool in rsvg-convert convert identify python3; do
    command -v "$tool" >/dev/null || {
        echo "FAIL: $tool is not installed (./dev.sh test installs it)" >&2
        exit 1
    }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/assets"
cp -r "$source_dir/assets/src" "$source_dir/assets/render.sh" "$work/assets/"
if ! "$work/assets/render.sh" >"$work/render.log" 2>&1; then
    cat "$work/render.log" >&2
    echo "FAIL: render.sh" >&2
    exit 1
fi

failures=0
for made in "$work"/assets/*.png; do
    name=$(basename "$made")
    if [ ! -f "$source_dir/assets/$name" ]; then
        echo "FAIL: render.sh makes $name, which assets/ does not hold" >&2
        failures=$((failures + 1))
    elif ! cmp -s "$made" "$source_dir/assets/$name"; then
        if why=$(python3 "$here/same_picture.py" "$source_dir/assets/$name" "$made"); then
            echo "assets/$name: the same picture as its rendering, not the same bytes"
        else
            echo "FAIL: assets/$name differs from its rendering from assets/src: $why" >&2
            failures=$((failures + 1))
        fi
    fi
done
for kept in "$source_dir"/assets/*.png; do
    name=$(basename "$kept")
    [ -f "$work/assets/$name" ] || {
        echo "FAIL: assets/$name is not made by render.sh" >&2
        failures=$((failures + 1))
    }
done
# Every picture the program embeds (the list in app/look/CMakeLists.txt) is among them.
embedded=$(sed -n '/^set(FUWARIKO_PICTURES/,/^)/p' "$source_dir/app/look/CMakeLists.txt" \
    | grep -o '[A-Za-z0-9_@]*\.png')
[ -n "$embedded" ] || { echo "FAIL: no embedded pictures listed in app/look/CMakeLists.txt" >&2; exit 1; }
for name in $embedded; do
    [ -f "$work/assets/$name" ] || {
        echo "FAIL: the program embeds $name, which render.sh does not make" >&2
        failures=$((failures + 1))
    }
done

if [ "$failures" -gt 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
fi
echo "every picture matches its rendering: $(ls "$work"/assets/*.png | wc -l) files"
