#!/bin/bash
# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The picture on the installer's first and last pages, in the 164 x 314 pixels the page gives it
# at 100 %: the program's icon on the practice buttons' sky blue, an award picture and three
# counting pictures below it on white (the white their own backgrounds have), as a 24-bit BMP.
# usage: make_welcome.sh ASSET_DIR OUTPUT.bmp
set -euo pipefail
assets=$1
out=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rsvg-convert -w 112 -h 112 "$assets/src/app_icon.svg" >"$work/icon.png"
rsvg-convert -w 96 "$assets/src/award01.svg" >"$work/award.png"
rsvg-convert -w 40 "$assets/src/counting.svg" >"$work/counting.png"
convert -size 164x314 xc:white -fill '#A6CAF0' -draw 'rectangle 0,0 163,150' \
    "$work/icon.png" -geometry +26+20 -composite \
    "$work/award.png" -gravity north -geometry +0+162 -composite -gravity northwest \
    "$work/counting.png" -geometry +22+266 -composite \
    "$work/counting.png" -geometry +62+266 -composite \
    "$work/counting.png" -geometry +102+266 -composite \
    -alpha off -type truecolor -strip "BMP3:$out"
