#!/bin/bash
# Renders every picture the program embeds from the SVG sources in src/.
# Needs only rsvg-convert (librsvg2-bin) and ImageMagick's convert.
# The output carries no time stamps or other metadata, so running this
# again gives byte-identical files.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

# options that keep the PNG files free of dates, names and profiles
plain=(-strip -define png:exclude-chunks=date,time)

# svg -> 24-bit RGB PNG (no alpha) of the SVG's own size, on white
rgb() { # name
    rsvg-convert "src/$1.svg" \
        | convert png:- -background '#FFFFFF' -alpha remove -alpha off \
            "${plain[@]}" -define png:color-type=2 "PNG24:$1.png"
}

# svg drawn on the pixel grid -> palette PNG with its exact colours
pixels() { # name ground-colour
    rsvg-convert "src/$1.svg" \
        | convert png:- -background "$2" -alpha remove -alpha off +dither -colors 16 \
            "${plain[@]}" -define png:color-type=3 "PNG8:$1.png"
}

# small pixel pictures with a palette of at most 16 colours
pixels start_glyph '#808000'
pixels app_icon '#FFFFFF'

# the icon once more at 48 x 48: drawn at 96 x 96, then averaged down
rsvg-convert -w 96 -h 96 src/app_icon.svg \
    | convert png:- -background '#FFFFFF' -alpha remove -alpha off -filter box -resize 48x48 \
        "${plain[@]}" -define png:color-type=2 PNG24:app_icon_48.png

# the red ring: smooth edges kept within 16 colours, red fading to the white ground
rsvg-convert src/correct_mark.svg \
    | convert -size 16x1 'gradient:#E60012-#FFFFFF' -write mpr:ring +delete \
        png:- -background '#FFFFFF' -alpha remove -alpha off +dither -remap mpr:ring \
        "${plain[@]}" -define png:color-type=3 PNG8:correct_mark.png

# full-colour illustrations
rgb counting
for n in 01 02 03 04 05 06 07 08 09 10; do
    rgb "award$n"
done
