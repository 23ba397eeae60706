#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The render check's judgement on planted pictures: a few pixels of an award picture nudged by a
# few levels, as a newer rasteriser's anti-aliasing does, pass as the same picture; a small spot
# of another colour painted on it, and a colour changed in its drawing and rendered again, do not.
#
# usage: tolerance_test.sh <source-dir>
set -uo pipefail
source_dir=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
picture=$source_dir/assets/award07.png
failures=0

expect() { # verdict(same|different) what file
    local status=0
    python3 "$here/same_picture.py" "$picture" "$3" >"$work/why" || status=$?
    if { [ "$1" = same ] && [ "$status" -ne 0 ]; } || { [ "$1" = different ] && [ "$status" -ne 1 ]; }; then
        echo "FAIL: $2: expected $1, same_picture.py exited $status: $(cat "$work/why")" >&2
        failures=$((failures + 1))
    else
        echo "ok: $2 judged $1 $(cat "$work/why")"
    fi
}

# Seven pixels on an edge of the drawing 10 levels lighter, one more 1 level.
nudge() { # geometry percent: the pixels of the area made lighter by the percentage of full scale
    echo "( +clone -crop $1 +repage -evaluate add $2% ) -geometry +${1#*+} -composite"
}
# shellcheck disable=SC2046  # the words of each nudge are separate arguments
convert "$picture" $(nudge 7x1+150+40 4) $(nudge 1x1+20+20 0.4) "PNG24:$work/antialiased.png"
expect same "seven pixels 10 levels lighter" "$work/antialiased.png"

# A spot 9 pixels across in another colour.
convert "$picture" -fill '#2050C0' -draw 'circle 180,170 184,170' "PNG24:$work/spot.png"
expect different "a blue spot" "$work/spot.png"

# One fill colour of the drawing shifted by about 10 levels, rendered as render.sh renders it: no
# pixel moves far, but a whole area does.
sed 's/#DDF2B5/#D3E8AA/g' "$source_dir/assets/src/award07.svg" >"$work/changed.svg"
cmp -s "$work/changed.svg" "$source_dir/assets/src/award07.svg" &&
    { echo "FAIL: the planted change did not change the drawing" >&2; exit 1; }
rsvg-convert "$work/changed.svg" | convert png:- -background '#FFFFFF' -alpha remove -alpha off \
    "PNG24:$work/changed.png"
expect different "a fill colour shifted in the drawing" "$work/changed.png"

# The same drawing rendered again: the same picture.
rsvg-convert "$source_dir/assets/src/award07.svg" |
    convert png:- -background '#FFFFFF' -alpha remove -alpha off "PNG24:$work/again.png"
expect same "the drawing rendered again" "$work/again.png"

[ "$failures" -eq 0 ] || exit 1
echo "the render check's tolerance: 4 planted cases judged as expected"
