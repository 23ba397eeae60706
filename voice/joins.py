#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""How the joined sums sound, measured on what the program plays (say) against the same sums
rendered whole, and how loud every clip is.

usage: joins.py SAY CLIPS_DIR [--json FILE]

Every phrase of CLIPS_DIR/segments.json is said through SAY --clips CLIPS_DIR. For each sum said
as two pieces, at the join (the end of its first segment) and at the same point of its whole
phrase (the label boundary after "たす", in the render whose folder CLIPS_DIR/render-folder.txt
names):
  - the waveform's step, which must not pass the clip's own 99.9th-percentile step;
  - the pitch's jump across it, which must not differ from the whole phrase's own jump by more than
    3 semitones (where both sides of both have voiced frames near the point);
  - the energy above 4 kHz within 1 ms, against the whole phrase's (reported only).
It fails when more than 2 % of the joins pass the step or the pitch limit, or when any clip's peak
reaches 1 dB under full scale or its loudness is more than 1 dB from the clips' median. It prints
the distributions and every clip past a limit; --json writes each clip's figures and those lists.
"""
import gzip
import json
import pathlib
import subprocess
import sys
import tempfile
import wave

import numpy as np

import measure
from synthesise import RATE

UNITS = 10_000_000
VERB = "20_"
PITCH_LIMIT = 3.0  # semitones
SHARE_LIMIT = 0.02  # of the joins, past either limit
PEAK_CEILING = 10 ** (-1 / 20) * measure.FULL_SCALE
LOUDNESS_SPREAD = 1.0  # dB from the median


def at_rate(time_units):
    return time_units * RATE // UNITS


def sum_cut(labels):
    return max(finish for _, finish, label in labels if "/C:" + VERB in label)


def say_all(say, clips, phrases):
    """Each phrase's samples as the program's clip book gives them."""
    with tempfile.TemporaryDirectory() as work:
        work = pathlib.Path(work)
        (work / "list.txt").write_text("\n".join(phrases) + "\n", encoding="utf-8")
        subprocess.run([say, "--clips", str(clips), "--list", str(work / "list.txt"), "--into",
                        str(work / "said")], check=True)
        said = []
        for i in range(len(phrases)):
            with wave.open(str(work / "said" / f"{i + 1}.wav"), "rb") as w:
                said.append(np.frombuffer(w.readframes(w.getnframes()), dtype="<i2"))
        return said


def whole_render(clips):
    render = pathlib.Path((clips / "render-folder.txt").read_text(encoding="utf-8").strip())
    with np.load(render / "rendered.npz") as rendered:
        audio, starts = rendered["audio"], rendered["starts"]
    with gzip.open(render / "traces.json.gz", "rt", encoding="utf-8") as traces_file:
        traces = json.load(traces_file)
    words = list(traces)  # in the render's order
    return {w: audio[starts[i]:starts[i + 1]] for i, w in enumerate(words)}, traces


def join_figures(joined, join, whole, cut):
    """The figures of one join against the same point of the whole phrase, brought to the joined
    clip's loudness first (the pitch's measure leaves quiet frames out)."""
    whole = whole * 10 ** ((measure.loudness_db(joined) - measure.loudness_db(whole)) / 20)
    ceiling = measure.step_ceiling(joined)
    step = measure.step_at(joined, join)
    jump = measure.pitch_jump(joined, join)
    own_jump = measure.pitch_jump(whole, cut)
    return {
        "step": step,
        "ceiling": ceiling,
        "past_step": step > ceiling,
        "whole_step": measure.step_at(whole, cut),
        "whole_ceiling": measure.step_ceiling(whole),
        "high_band_rise": measure.high_band_db(joined, join) - measure.high_band_db(whole, cut),
        "jump": jump,
        "whole_jump": own_jump,
        "pitch_difference": None if jump is None or own_jump is None else abs(jump - own_jump),
    }


def percentiles(values, points=(5, 50, 95, 99)):
    values = np.asarray(values, dtype=np.float64)
    return "  ".join(f"p{p} {np.percentile(values, p):.2f}" for p in points) + \
        f"  max {values.max():.2f}"


def main(argv):
    if len(argv) not in (3, 5) or (len(argv) == 5 and argv[3] != "--json"):
        print(__doc__, file=sys.stderr)
        return 2
    say, clips = argv[1], pathlib.Path(argv[2])
    data = json.loads((clips / "segments.json").read_text(encoding="utf-8"))
    words = list(data["phrases"])
    said = dict(zip(words, say_all(say, clips, words)))
    whole, traces = whole_render(clips)

    figures = {}
    for phrase, used in data["phrases"].items():
        if len(used) != 2:
            continue
        join = data["segments"][used[0]]["length"]
        figures[phrase] = join_figures(said[phrase], join, whole[phrase],
                                       at_rate(sum_cut(traces[phrase])))
    problems = []
    joins = len(figures)
    past_step = [w for w, f in figures.items() if f["past_step"]]
    measured = [w for w, f in figures.items() if f["pitch_difference"] is not None]
    past_pitch = [w for w in measured if figures[w]["pitch_difference"] > PITCH_LIMIT]
    whole_past = sum(1 for f in figures.values() if f["whole_step"] > f["whole_ceiling"])
    print(f"{joins} joins")
    print(f"step at the join / the clip's 99.9th-percentile step: "
          f"{percentiles([f['step'] / f['ceiling'] for f in figures.values()])}")
    print(f"step at the join: {percentiles([f['step'] for f in figures.values()])}; "
          f"at the same point of the whole phrases: "
          f"{percentiles([f['whole_step'] for f in figures.values()])}")
    print(f"joins past their clip's 99.9th-percentile step: {len(past_step)} "
          f"({len(past_step) / joins:.2%}); whole phrases past theirs there: {whole_past}")
    print(f"energy above 4 kHz within 1 ms, over the whole phrase's (dB): "
          f"{percentiles([f['high_band_rise'] for f in figures.values()])}")
    print(f"pitch jump, joined, more than 4 semitones: "
          f"{sum(1 for w in measured if abs(figures[w]['jump']) > 4)} of {len(measured)}; "
          f"whole: {sum(1 for w in measured if abs(figures[w]['whole_jump']) > 4)}")
    print(f"pitch jump's difference from the whole phrase's (semitones): "
          f"{percentiles([figures[w]['pitch_difference'] for w in measured])}")
    print(f"joins more than {PITCH_LIMIT:g} semitones from the whole phrase's jump: "
          f"{len(past_pitch)} of {len(measured)} ({len(past_pitch) / joins:.2%})")
    def offenders(names, line, allowed, fault):
        """Prints `line(name)` for each of `names`; a fault when more than `allowed` of them."""
        for name in names:
            print(f"  {line(name)}")
        if len(names) > allowed:
            problems.append(f"{len(names)} {fault}")

    offenders(past_step,
              lambda w: f"step: {w} {figures[w]['step']:.0f} over {figures[w]['ceiling']:.0f}",
              SHARE_LIMIT * joins, "joins step past their clip's 99.9th percentile")
    offenders(past_pitch,
              lambda w: f"pitch: {w} {figures[w]['jump']:+.1f} against "
                        f"{figures[w]['whole_jump']:+.1f}",
              SHARE_LIMIT * joins,
              f"joins differ from the whole phrase's pitch jump by more than {PITCH_LIMIT:g} "
              "semitones")

    peaks = {w: int(np.abs(s.astype(np.int32)).max()) for w, s in said.items()}
    loudness = {w: measure.loudness_db(s) for w, s in said.items()}
    middle = float(np.median(list(loudness.values())))
    loud_apart = [w for w, l in loudness.items() if abs(l - middle) > LOUDNESS_SPREAD]
    too_high = [w for w, p in peaks.items() if p >= PEAK_CEILING]
    print(f"peaks: {percentiles(list(peaks.values()))}; at or above {PEAK_CEILING:.0f}: "
          f"{len(too_high)}")
    print(f"loudness (dB of full scale): {percentiles(list(loudness.values()))}; more than "
          f"{LOUDNESS_SPREAD:g} dB from the median {middle:.2f}: {len(loud_apart)}")
    offenders(too_high, lambda w: f"peak: {w} {peaks[w]}", 0,
              f"clips reach {PEAK_CEILING:.0f}")
    offenders(loud_apart, lambda w: f"loudness: {w} {loudness[w]:.2f}", 0,
              f"clips are more than {LOUDNESS_SPREAD:g} dB from the median loudness")

    if len(argv) == 5:
        pathlib.Path(argv[4]).write_text(json.dumps(
            {"joins": figures, "peaks": peaks, "loudness": loudness, "past_step": past_step,
             "past_pitch": past_pitch, "too_high": too_high, "loud_apart": loud_apart},
            ensure_ascii=False), encoding="utf-8")
    for problem in problems:
        print("joins.py: " + problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
