#!/bin/bash
# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The program's Windows icon in every size Explorer and the taskbar ask for, 16 to 256 pixels:
# the pixel-drawn 32 and the 16, 24 and 48 pixel pictures the desktop icons use, and the others
# drawn from the same source at four times their size and averaged down, as those were.
# usage: make_icon.sh ASSET_DIR OUTPUT.ico
set -euo pipefail
assets=$1
out=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
frames=()
for size in 16 20 24 32 40 48 64 96 128 256; do
    case $size in
        32) cp "$assets/app_icon.png" "$work/$size.png" ;;
        16 | 24 | 48) cp "$assets/app_icon_$size.png" "$work/$size.png" ;;
        *)
            rsvg-convert -w $((size * 4)) -h $((size * 4)) "$assets/src/app_icon.svg" |
                convert png:- -background '#FFFFFF' -alpha remove -alpha off -filter box \
                    -resize "${size}x${size}" -strip "PNG24:$work/$size.png"
            ;;
    esac
    frames+=("$work/$size.png")
done
convert "${frames[@]}" "$out"
