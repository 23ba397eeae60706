# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The join check (voice/joins.py) on planted faults: each copy of the build's clips with one
fault must fail the check, which must name exactly the clips the fault reaches.

usage: joins_test.py JOINS_PY SAY CLIPS_DIR
"""
import json
import pathlib
import shutil
import subprocess
import sys
import tempfile

import numpy as np


def run_check(joins, say, folder):
    report = folder / "figures.json"
    result = subprocess.run([sys.executable, joins, say, str(folder), "--json", str(report)],
                            capture_output=True, text=True)
    return result, json.loads(report.read_text(encoding="utf-8"))


def busiest(data, place, count):
    """The `count` segments that most joined sums use as their first (0) or second (1) piece,
    and those sums."""
    users = {}
    for words, used in data["phrases"].items():
        if len(used) == 2:
            users.setdefault(used[place], []).append(words)
    segments = sorted(users, key=lambda s: (-len(users[s]), s))[:count]
    return segments, {w for s in segments for w in users[s]}


def segment_samples(pcm, data, s):
    seg = data["segments"][s]
    return pcm[seg["offset"]:seg["offset"] + seg["length"]]


# Butt joins: the two busiest left pieces end mid-waveform, rising to the crest of a 200 Hz wave
# of a quarter of full scale, as a piece cut without a fade does, against the next piece's start.
def butt_join(data, pcm):
    lefts, reached = busiest(data, 0, 2)
    rise = 8000 * np.sin(2 * np.pi * 200 * np.arange(1, 21) / 16000)
    for s in lefts:
        segment_samples(pcm, data, s)[-20:] = np.round(rise).astype(np.int16)
    return reached, "past_step"


# Pitch resets: the two busiest right pieces played 7 semitones high (sped up, the rest silent),
# so that each of their sums jumps up where its whole phrase does not.
def pitch_reset(data, pcm):
    rights, reached = busiest(data, 1, 2)
    for s in rights:
        samples = segment_samples(pcm, data, s)
        source = samples.astype(np.float64)
        places = np.arange(0, len(source) - 1, 2 ** (7 / 12))
        raised = np.zeros(len(source))
        raised[:len(places)] = np.interp(places, np.arange(len(source)), source)
        samples[:] = np.round(raised).astype(np.int16)
    return reached, "past_pitch"


# A clip at full scale: one whole clip's samples four times louder, clipped.
def clipped(data, pcm):
    words = next(w for w, used in data["phrases"].items() if len(used) == 1 and "ばん" in w)
    samples = segment_samples(pcm, data, data["phrases"][words][0])
    samples[:] = np.clip(samples.astype(np.int32) * 4, -32768, 32767).astype(np.int16)
    return {words}, "too_high"


def main():
    joins, say, clips = sys.argv[1], sys.argv[2], pathlib.Path(sys.argv[3])
    data = json.loads((clips / "segments.json").read_text(encoding="utf-8"))
    failures = []
    with tempfile.TemporaryDirectory() as work:
        for plant in (butt_join, pitch_reset, clipped):
            folder = pathlib.Path(work) / plant.__name__
            shutil.copytree(clips, folder)
            pcm = np.fromfile(folder / "clips.pcm", dtype="<i2")
            reached, listed = plant(data, pcm)
            pcm.tofile(folder / "clips.pcm")
            result, figures = run_check(joins, say, folder)
            named = set(figures[listed])
            if listed == "past_pitch":  # a sum with no voiced frames by its join is not measured
                reached = {w for w in reached
                           if figures["joins"][w]["pitch_difference"] is not None}
            if result.returncode == 0:
                failures.append(f"{plant.__name__}: the check passed")
            if named != reached:
                failures.append(f"{plant.__name__}: {len(reached)} clips planted, the check named "
                                f"{len(named)}, {len(named & reached)} of them planted")
            print(f"{plant.__name__}: {len(reached)} clips planted, {len(named)} named, exit "
                  f"{result.returncode}")
    for failure in failures:
        print("FAIL " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
