#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Splits the voice's block of samples into the chunk files that the web page fetches as it
first wants them.

usage: split_chunks.py CLIPS_DIR OUT_DIR [--target BYTES]

Reads CLIPS_DIR/clips.index and CLIPS_DIR/clips.pcm (render.py) and writes into OUT_DIR, which it
empties first:
  NAME.pcm    each chunk's samples as they lie in the block; NAME is a hash of those bytes, so a
              chunk whose samples change is a new file, and an unchanged one keeps its name and
              stays in a browser's cache across builds;
  chunks.txt  a line for each chunk, in the order of the block: START+LENGTH in samples, a tab and
              the chunk's file name.
A chunk is a run of whole segments (the stretches the index points into) of at most --target bytes,
or one segment alone where that is longer; so no utterance fetches a chunk for a sliver of it.
"""
import argparse
import hashlib
import pathlib
import shutil
import sys


def segment_starts(index_text, samples):
    """Every segment's start in samples, the block's end included, sorted."""
    starts = {0, samples}
    for line in index_text.splitlines():
        _, _, places = line.partition("\t")
        for place in places.split(","):
            start, _, length = place.partition("+")
            starts.add(int(start))
            starts.add(int(start) + int(length))
    return sorted(s for s in starts if 0 <= s <= samples)


def chunk_bounds(starts, target_samples):
    """Runs of whole segments, each at most target_samples long unless one segment is longer."""
    bounds = []
    begin = 0
    for previous, boundary in zip(starts, starts[1:]):
        if boundary - begin > target_samples and previous > begin:
            bounds.append((begin, previous))
            begin = previous
    if starts[-1] > begin:
        bounds.append((begin, starts[-1]))
    return bounds


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("clips")
    parser.add_argument("out")
    parser.add_argument("--target", type=int, default=48 * 1024)
    args = parser.parse_args()
    clips, out = pathlib.Path(args.clips), pathlib.Path(args.out)
    pcm = (clips / "clips.pcm").read_bytes()
    if len(pcm) % 2:
        sys.exit("split_chunks.py: clips.pcm is not whole 16-bit samples")
    starts = segment_starts((clips / "clips.index").read_text(encoding="utf-8"), len(pcm) // 2)
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)
    lines = []
    for begin, end in chunk_bounds(starts, args.target // 2):
        data = pcm[begin * 2:end * 2]
        name = hashlib.sha256(data).hexdigest()[:16] + ".pcm"
        (out / name).write_bytes(data)
        lines.append(f"{begin}+{end - begin}\t{name}\n")
    (out / "chunks.txt").write_text("".join(lines), encoding="utf-8")


if __name__ == "__main__":
    main()
