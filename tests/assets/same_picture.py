# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Whether two PNG files show the same picture, judged by their decoded pixels rather than their
bytes: two renderings of one drawing by different versions of a rasteriser differ in a few pixels
of anti-aliasing, by a few levels, while a changed drawing moves an edge or a colour, which makes
many pixels differ, or some by much.

usage: same_picture.py EXPECTED ACTUAL      exit 0 when the same, 1 when not (with the figures)

The same picture means: the same size, no pixel further than MAX_STEP levels (of 255) from its
counterpart in any channel, and at most MAX_SHARE of the pixels (at least MIN_COUNT) further than
NOISE. Colours are compared as drawn over black (scaled by their opacity), so that the hidden
colour of a transparent pixel does not count. The pixels are read with ImageMagick.
"""

import shutil
import subprocess
import sys

MAX_STEP = 48
NOISE = 1
MAX_SHARE = 0.001
MIN_COUNT = 4


def decode(path):
    """(width, height, RGBA bytes) of a picture file."""
    tool = ["magick"] if shutil.which("magick") else ["convert"]
    size = subprocess.run(["identify", "-format", "%w %h", path + "[0]"], check=True,
                          capture_output=True, text=True).stdout.split()
    width, height = int(size[0]), int(size[1])
    pixels = subprocess.run(tool + [path + "[0]", "-depth", "8", "RGBA:-"], check=True,
                            capture_output=True).stdout
    if len(pixels) != width * height * 4:
        raise ValueError(f"{path}: {len(pixels)} bytes of pixels for {width} x {height}")
    return width, height, pixels


def differences(a, b):
    """Each pixel's largest channel difference, the colours scaled by their opacity."""
    steps = []
    for i in range(0, len(a), 4):
        alpha_a, alpha_b = a[i + 3], b[i + 3]
        step = abs(alpha_a - alpha_b)
        for c in range(3):
            step = max(step, abs(a[i + c] * alpha_a - b[i + c] * alpha_b) // 255)
        steps.append(step)
    return steps


def compare(expected, actual):
    """None when the two files show the same picture, else why not."""
    wa, ha, a = decode(expected)
    wb, hb, b = decode(actual)
    if (wa, ha) != (wb, hb):
        return f"the size is {wb} x {hb}, not {wa} x {ha}"
    if a == b:
        return None
    steps = differences(a, b)
    worst = max(steps)
    count = sum(step > NOISE for step in steps)
    allowed = max(MIN_COUNT, int(MAX_SHARE * len(steps)))
    if worst > MAX_STEP:
        return f"a pixel differs by {worst} levels (at most {MAX_STEP} allowed)"
    if count > allowed:
        return f"{count} pixels differ by more than {NOISE} level (at most {allowed} allowed)"
    return None


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    why = compare(sys.argv[1], sys.argv[2])
    if why is not None:
        print(f"{sys.argv[2]} is not the picture of {sys.argv[1]}: {why}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
