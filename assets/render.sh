#!/bin/bash
# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders every picture the program embeds from the SVG sources in src/.
# Needs only rsvg-convert (librsvg2-bin) and ImageMagick's convert.
# The output carries no time stamps or other metadata, so running this
# again gives byte-identical files.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

# options that keep the PNG files free of dates, names and profiles
plain=(-strip -define png:exclude-chunks=date,time)

# Pictures shown on a screen with twice as many pixels per point come from a second rendering of
# the same source at twice its size, name@2x.png, made by the same rule as the first.

# svg -> 24-bit RGB PNG (no alpha) of the SVG's own size times the zoom, on white
rgb() { # name [zoom output]
    rsvg-convert -z "${2:-1}" "src/$1.svg" \
        | convert png:- -background '#FFFFFF' -alpha remove -alpha off \
            "${plain[@]}" -define png:color-type=2 "PNG24:${3:-$1.png}"
}

# svg drawn on the pixel grid -> palette PNG with its exact colours
pixels() { # name ground-colour [zoom output]
    rsvg-convert -z "${3:-1}" "src/$1.svg" \
        | convert png:- -background "$2" -alpha remove -alpha off +dither -colors 16 \
            "${plain[@]}" -define png:color-type=3 "PNG8:${4:-$1.png}"
}

# small pixel pictures with a palette of at most 16 colours
pixels start_glyph '#808000'
pixels start_glyph '#808000' 2 start_glyph@2x.png
pixels app_icon '#FFFFFF'

# the icon at the other sizes a desktop asks for: drawn at four times the size, then averaged down
for size in 16 24 48; do
    rsvg-convert -w $((size * 4)) -h $((size * 4)) src/app_icon.svg \
        | convert png:- -background '#FFFFFF' -alpha remove -alpha off -filter box \
            -resize "${size}x${size}" "${plain[@]}" -define png:color-type=2 \
            "PNG24:app_icon_$size.png"
done

# the close buttons' glyph, 18 x 18 and 36 x 36, with its own smooth transparency
for zoom in 1 2; do
    suffix=$([ "$zoom" = 2 ] && echo @2x || true)
    rsvg-convert -z "$zoom" src/close_glyph.svg \
        | convert png:- "${plain[@]}" -define png:color-type=6 "PNG32:close_glyph$suffix.png"
done

# the red ring: smooth edges kept within 16 colours, red fading to the white ground
for zoom in 1 2; do
    suffix=$([ "$zoom" = 2 ] && echo @2x || true)
    rsvg-convert -z "$zoom" src/correct_mark.svg \
        | convert -size 16x1 'gradient:#E60012-#FFFFFF' -write mpr:ring +delete \
            png:- -background '#FFFFFF' -alpha remove -alpha off +dither -remap mpr:ring \
            "${plain[@]}" -define png:color-type=3 "PNG8:correct_mark$suffix.png"
done

# full-colour illustrations; the award pictures are drawn at more than four times the size they
# are shown at, so they need no second rendering
rgb counting
rgb counting 2 counting@2x.png
for n in 01 02 03 04 05 06 07 08 09 10; do
    rgb "award$n"
done
