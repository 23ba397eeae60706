#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program's voice clips, rendered with Open JTalk from the phrase list (phrase_list).

usage: render.py PHRASES OUTPUT_DIR
       render.py --check DIR

Every phrase is rendered whole (48 kHz), its trace kept, and the audio resampled to 16 kHz mono
16-bit. A sum "a たす b は" with both numbers up to 9 keeps its whole clip; a larger one is
composed of two pieces cut out of whole rendered phrases at the label boundary after "たす": "a たす"
out of some "a たす x は" and "b は" out of some "y たす b は", which keep the pitch they had in a whole
phrase; of the phrases whose pieces fit, those whose pitch across the join best continues as the
sum's own whole phrase does there (choose_joins). A composition is used only when the accent
phrases of its pieces, read from their phrases' traces, are those of the sum's own whole phrase,
and the cut is an accent-phrase boundary in all three; otherwise the sum keeps its whole clip.
Every other phrase keeps its whole clip.

The whole render lives in CACHE_DIR/voice-<key> (CACHE_DIR is FUWARIKO_CACHE, else
~/.cache/fuwariko), the key a hash of the voice, the dictionary, the synthesiser, the phrase list
and synthesise.py, which does the render; it is rendered only when that folder holds no finished
render (FUWARIKO_VOICE_JOBS synthesisers at a time, 4 unless set). The clips are then cut out of
it into OUTPUT_DIR, the two pieces of a sum each faded over 2 ms where they meet:
  clips.pcm    every segment, 16 kHz mono signed 16-bit little-endian, one after the other, every
               phrase at the same loudness (normalised) and its peak at least 1 dB under full
               scale;
  clips.index  a line for every phrase: its words, a tab, its segments as START+LENGTH in samples,
               separated by commas, said one after the other;
  segments.json and traces.json.gz, what the check reads: each segment's source phrase and span,
               and every phrase's output labels;
  report.txt   the counts, sizes and the sums the check turned back to whole clips;
  render-folder.txt  the render's folder, whose whole phrases joins.py measures the joins against.
--check DIR reads those files of DIR afresh and fails unless every phrase's segments carry, by
their source phrases' traces, the accent phrases of the phrase's own trace, no cut splits an
accent phrase, and every segment is its span's length and lies in clips.pcm.
"""
import gzip
import json
import math
import os
import pathlib
import shutil
import sys
import time

import numpy as np

import measure
from synthesise import RATE, cached_render, load_render, missing

UNITS = 10_000_000  # label times are in 100 ns
LEAD = 0.05  # seconds of silence kept before a phrase's first sound
TAIL = 0.15  # and after its last
WHOLE_UP_TO = 9  # sums with both numbers up to this keep their whole clips


def LEFT_PARTNERS(first):
    """The second numbers of the whole phrases that "first たす" is first cut from, in order of
    preference: the same number, then one that begins voiced (10) and one that does not (8)."""
    return (first, 10, 8)


PITCH_GOAL = 2.5  # semitones: a join's jump this far from its whole phrase's is worth a piece
PIECES_GROWTH = 0.04  # the most the extra pieces may add to the clips
VERB = "20_"  # the label field C of a verb: "たす"


def fail(message):
    print(f"render.py: {message}", file=sys.stderr)
    sys.exit(1)


def read_phrases(path):
    phrases = []
    for line in pathlib.Path(path).read_text(encoding="utf-8").splitlines():
        fields = line.split("\t")
        numbers = tuple(int(n) for n in fields[2].split()) if len(fields) > 2 else None
        phrases.append({"words": fields[0], "spoken": fields[1], "numbers": numbers})
    return phrases


# --- Traces ------------------------------------------------------------------------------------


def field(label, name):
    """The value of field /NAME: of a full-context label."""
    start = label.index("/" + name + ":") + len(name) + 2
    stop = label.find("/", start)
    return label[start:] if stop < 0 else label[start:stop]


def phoneme(label):
    return label.split("-", 1)[1].split("+", 1)[0]


def silent(label):
    return phoneme(label) in ("sil", "pau")


def accent_phrases(labels, start=0, end=None):
    """The accent phrases whose sounds lie in [start, end): each its phonemes and its mora count,
    accent type and interrogative flag (label field F without its positions). None when an accent
    phrase lies partly inside."""
    groups = []
    for begin, finish, label in labels:
        if silent(label):
            continue
        inside = begin >= start and (end is None or finish <= end)
        f = field(label, "F")
        key = (f, field(label, "I"))
        if groups and groups[-1]["key"] == key:
            group = groups[-1]
        else:
            group = {"key": key, "phonemes": [], "inside": set(), "shape": f.split("@")[0]}
            groups.append(group)
        group["phonemes"].append(phoneme(label))
        group["inside"].add(inside)
    phrases = []
    for group in groups:
        if group["inside"] == {True, False}:
            return None
        if True in group["inside"]:
            phrases.append(" ".join(group["phonemes"]) + " " + group["shape"])
    return phrases


def sum_cut(labels):
    """The time after "たす" in a sum's labels."""
    verb = [finish for _, finish, label in labels if field(label, "C").startswith(VERB)]
    if not verb:
        raise ValueError("no verb in the sum")
    return max(verb)


def sound_span(labels):
    """From the first sound to the start of the closing silence."""
    sounds = [(begin, finish) for begin, finish, label in labels if not silent(label)]
    return sounds[0][0], sounds[-1][1]


# --- Audio -------------------------------------------------------------------------------------


def at_rate(time_units):
    return time_units * RATE // UNITS


def choose_joins(phrases, audio, traces, padded):
    """The pieces of every sum said as two: {words: (left source, right source)}, and lines for
    the report.

    Every whole sum "a たす x は" offers its "a たす" to the sums of a, and every "y たす b は" its
    "b は" to the sums of b, where the piece's accent phrases are the sum's own (which also keeps
    the voiced or voiceless "す" that the next number calls for). Of those, the pieces whose pitch
    across the join best continues, judged against the sum's own whole phrase: the rise from the
    pitch just before the cut to the pitch just after it is to be the whole phrase's rise there.
    First one piece for each number and accent, each chosen for all the sums it serves; then, as
    long as the clips grow by at most PIECES_GROWTH, another piece where it brings the most sums
    within PITCH_GOAL semitones of their whole phrase's jump for its size."""
    started = time.monotonic()
    by_numbers = {p["numbers"]: p["words"] for p in phrases if p["numbers"]}
    largest = max(n for numbers in by_numbers for n in numbers)

    def pitch(words, side):
        samples = audio[words]
        cut = at_rate(sum_cut(traces[words]))
        hertz = (measure.pitch_before if side == "left" else measure.pitch_after)(samples, cut)
        return np.nan if hertz is None else 12 * np.log2(hertz / 100.0)

    def accents(words, side):
        cut = sum_cut(traces[words])
        found = accent_phrases(traces[words], *((0, cut) if side == "left" else (cut,)))
        return None if found is None else tuple(found)

    def size(words, side):
        start, end = padded(traces[words])
        cut = sum_cut(traces[words])
        return at_rate(cut) - at_rate(start) if side == "left" else \
            min(at_rate(end), len(audio[words])) - at_rate(cut)

    info = {}  # (words, side): (accent phrases, pitch in semitones over 100 Hz, samples)
    for words in by_numbers.values():
        for side in ("left", "right"):
            info[(words, side)] = (accents(words, side), pitch(words, side), size(words, side))

    # Each joined sum's slots (its number and accent phrases on either side) and its target.
    sums = {}
    options = {}
    for (first, second), words in sorted(by_numbers.items()):
        if max(first, second) <= WHOLE_UP_TO:
            continue
        own_left, own_right = info[(words, "left")][0], info[(words, "right")][0]
        if own_left is None or own_right is None:
            continue
        left_slot, right_slot = ("left", first, own_left), ("right", second, own_right)
        for slot, number, side in ((left_slot, first, "left"), (right_slot, second, "right")):
            if slot in options:
                continue
            others = [n for n in range(1, largest + 1) if n not in LEFT_PARTNERS(number)]
            order = list(dict.fromkeys([*LEFT_PARTNERS(number), *others]))
            sources = [by_numbers[(number, n) if side == "left" else (n, number)] for n in order
                       if ((number, n) if side == "left" else (n, number)) in by_numbers]
            options[slot] = [w for w in sources if info[(w, side)][0] == slot[2]]
        if not options[left_slot] or not options[right_slot]:
            continue
        target = info[(words, "right")][1] - info[(words, "left")][1]
        sums[words] = (left_slot, right_slot, target)

    def cost(left, right, target):
        """A pair's distance in semitones from the whole phrase's jump, and ten more past
        PITCH_GOAL; nothing where a pitch is not measured."""
        distance = abs(info[(right, "right")][1] - info[(left, "left")][1] - target)
        if math.isnan(distance):
            return 0.0
        return distance + (10.0 if distance > PITCH_GOAL else 0.0)

    def pair(words, lefts=None, rights=None):
        """The sum's best pair of the chosen pieces (or of `lefts`, `rights`), and its cost."""
        left_slot, right_slot, target = sums[words]
        return min(((cost(l, r, target), l, r) for l in lefts or chosen[left_slot]
                    for r in rights or chosen[right_slot]), key=lambda c: c[0])

    def with_piece(slot, words):
        """The slot's sums' costs were `words` its only piece."""
        side = slot[0]
        return sum(pair(w, **{side + "s": [words]})[0] for w in served[slot])

    served = {}
    for words, (left_slot, right_slot, _) in sums.items():
        served.setdefault(left_slot, []).append(words)
        served.setdefault(right_slot, []).append(words)
    chosen = {slot: [options[slot][0]] for slot in served}

    def count_past():
        return sum(1 for w in sums if pair(w)[0] > PITCH_GOAL)

    past_first = count_past()
    # One piece a slot, each the best for its sums given the other side's; twice round.
    for _ in range(2):
        for slot in sorted(served, key=lambda s: (s[0] != "right", s[1], s[2])):
            chosen[slot] = [min(options[slot], key=lambda w: with_piece(slot, w))]
    past_single = count_past()
    # Then more pieces, those that bring the most sums within the goal for their samples first.
    whole_samples = sum(min(at_rate(padded(traces[p["words"]])[1]), len(audio[p["words"]])) -
                        at_rate(padded(traces[p["words"]])[0]) for p in phrases
                        if p["words"] not in sums)
    piece_samples = sum(info[(w, slot[0])][2] for slot, ws in chosen.items() for w in ws)
    allowed = PIECES_GROWTH * (whole_samples + piece_samples)
    added = 0
    while True:
        best_cost = {w: pair(w)[0] for w in sums}
        best = None
        for slot in sorted(served, key=lambda s: (s[0], s[1], s[2])):
            side = slot[0]
            for words in options[slot]:
                samples = info[(words, side)][2]
                if words in chosen[slot] or added + samples > allowed:
                    continue
                brought = sum(1 for w in served[slot] if best_cost[w] > PITCH_GOAL and
                              pair(w, **{side + "s": [words]})[0] <= PITCH_GOAL)
                if brought and (best is None or brought / samples > best[0]):
                    best = (brought / samples, slot, words, samples)
        if best is None:
            break
        _, slot, words, samples = best
        chosen[slot].append(words)
        added += samples
    joined = {w: pair(w)[1:] for w in sums}
    report = [
        f"pieces chosen by pitch in {time.monotonic() - started:.1f} s: "
        f"{sum(len(ws) for ws in chosen.values())} for {len(chosen)} numbers and accents, "
        f"{added * 2} bytes ({added / (whole_samples + piece_samples):.2%}) in more pieces",
        f"joined sums more than {PITCH_GOAL:g} semitones from their whole phrase's jump, by the "
        f"render's pitch: {past_first} with the first pieces, {past_single} with one chosen "
        f"piece each, {count_past()} with more pieces",
    ]
    return joined, report


JOIN_FADE = RATE // 500  # samples (2 ms) faded at each side of a join


def faded(samples, fade):
    """`samples` with their last JOIN_FADE samples faded out ("out"), their first faded in ("in"),
    or as they are (None). The pieces of a sum are cut inside speech, so that the first piece ends
    and the second begins mid-waveform: butted together, the step between them clicks. Each piece
    meets the other at silence instead, along half a raised cosine: a dip of 4 ms between the
    voiceless "す" and the next number's first sound, with no step in the waveform."""
    if fade is None or len(samples) < JOIN_FADE:
        return samples
    ramp = 0.5 - 0.5 * np.cos(np.pi * (np.arange(JOIN_FADE) + 1) / (JOIN_FADE + 1))
    shaped = samples.astype(np.float64)
    if fade == "out":
        shaped[-JOIN_FADE:] *= ramp[::-1]
    else:
        shaped[:JOIN_FADE] *= ramp
    return np.round(shaped).astype("<i2")


PEAK_CEILING_DB = -1.0  # no clip's peak comes nearer full scale than this


def normalised(audio):
    """Every phrase's render brought to the same loudness (measure.loudness_db), the median of
    them all unless that would take the phrase with the highest peaks over its loudness past
    PEAK_CEILING_DB, and a line for the report. The synthesiser's level varies from phrase to
    phrase by 10 dB, and a few short ones reach full scale. The pieces of the joined sums start
    from their phrase's gain and get their own (piece_gains)."""
    loudness = {w: measure.loudness_db(samples) for w, samples in audio.items()}
    crest = {w: 20 * np.log10(max(1, int(np.abs(samples.astype(np.int32)).max())) /
                              measure.FULL_SCALE) - loudness[w] for w, samples in audio.items()}
    target = min(float(np.median(list(loudness.values()))),
                 PEAK_CEILING_DB - max(crest.values()))
    gained = {w: np.round(samples * 10 ** ((target - loudness[w]) / 20)).astype("<i2")
              for w, samples in audio.items()}
    spread = np.percentile(list(loudness.values()), (0, 100))
    return gained, target, (f"loudness: every phrase brought from {spread[0]:.1f} to "
                            f"{spread[1]:.1f} dB of full scale to {target:.1f} dB, its peak "
                            f"{max(crest.values()):.1f} dB above at most")


PIECE_GAIN_DB = 3.0  # the most a piece's gain may move from its phrase's


def piece_gains(samples, sources, target):
    """Gains for the pieces of the joined sums, {(source, 0 for the left piece or 1 for the right):
    gain}, that bring each joined sum to the `target` loudness (dB) as nearly as they can, and a
    line for the report. A piece is only part of its phrase, louder or softer than the whole, and
    serves many sums: each piece's gain moves by the mean of its sums' distances from the
    target, half of it as both pieces of a sum move, some rounds over, within PIECE_GAIN_DB and
    the peak ceiling. `samples`: each sum's two pieces; `sources`: their source phrases."""
    pieces = {(source, side): samples[w][side] for w, pair in sources.items()
              for side, source in enumerate(pair)}
    headroom = {p: PEAK_CEILING_DB - 20 * np.log10(max(1, int(np.abs(s.astype(np.int32)).max())) /
                                                    measure.FULL_SCALE) for p, s in pieces.items()}
    shift = {p: 0.0 for p in pieces}  # dB

    def loudness(words):
        left, right = ((sources[words][side], side) for side in (0, 1))
        return measure.loudness_db(np.concatenate([
            pieces[left] * 10 ** (shift[left] / 20), pieces[right] * 10 ** (shift[right] / 20)]))

    before = [abs(loudness(w) - target) for w in sources]
    for _ in range(6):
        away = {w: loudness(w) - target for w in sources}
        moves = {p: [] for p in pieces}
        for words, distance in away.items():
            for side in (0, 1):
                moves[(sources[words][side], side)].append(distance)
        for p, distances in moves.items():
            shift[p] = float(np.clip(shift[p] - 0.5 * np.mean(distances), -PIECE_GAIN_DB,
                                     min(PIECE_GAIN_DB, headroom[p])))
    after = [abs(loudness(w) - target) for w in sources]
    return {p: 10 ** (s / 20) for p, s in shift.items()}, (
        f"joined sums' loudness from the target: at most {max(before):.2f} dB with their "
        f"phrases' gains, {max(after):.2f} dB with the pieces' own "
        f"({np.percentile(after, 95):.2f} dB for 95 %)")


def compose(phrases, cache, folder):
    """Cuts and composes the clips out of the render in `cache` into `folder`."""
    audio, traces = load_render(phrases, cache)
    audio, target, loudness_report = normalised(audio)

    pcm = bytearray()
    segments = []  # each: source phrase, span in label time, place in clips.pcm
    segment_of = {}

    def segment(source, start, end, fade=None, gain=1.0):
        key = (source, start, end, fade)
        if key not in segment_of:
            samples = audio[source][at_rate(start):min(at_rate(end), len(audio[source]))]
            if gain != 1.0:
                samples = np.round(samples * gain).astype("<i2")
            samples = faded(samples, fade)
            segment_of[key] = len(segments)
            segments.append({"source": source, "start": start, "end": end,
                             "offset": len(pcm) // 2, "length": len(samples)})
            pcm.extend(samples.tobytes())
        return segment_of[key]

    def padded(labels):
        first, last = sound_span(labels)
        return max(0, first - int(LEAD * UNITS)), last + int(TAIL * UNITS)

    def end_of(source, wanted):
        return min(wanted, len(audio[source]) * UNITS // RATE)

    joined, pieces_report = choose_joins(phrases, audio, traces, padded)

    def piece(words, side):
        start, end = padded(traces[words])
        cut = at_rate(sum_cut(traces[words]))
        samples = audio[words]
        return samples[at_rate(start):cut] if side == "left" else \
            samples[cut:min(at_rate(end), len(samples))]

    gains, gains_report = piece_gains(
        {w: (piece(left, "left"), piece(right, "right")) for w, (left, right) in joined.items()},
        {w: (left, right) for w, (left, right) in joined.items()}, target)
    entries = {}
    turned_back = []
    composed = 0
    for phrase in phrases:
        words = phrase["words"]
        numbers = phrase["numbers"]
        if numbers and max(numbers) > WHOLE_UP_TO:
            if words in joined:
                left, right = joined[words]
                left_start, _ = padded(traces[left])
                _, right_end = padded(traces[right])
                entries[words] = [segment(left, left_start, sum_cut(traces[left]), "out",
                                          gains[(left, 0)]),
                                  segment(right, sum_cut(traces[right]),
                                          end_of(right, right_end), "in", gains[(right, 1)])]
                composed += 1
                continue
            turned_back.append(words)
        start, end = padded(traces[words])
        entries[words] = [segment(words, start, end_of(words, end))]

    folder.mkdir(parents=True, exist_ok=True)
    for name in ("traces.json.gz", "render.txt"):
        shutil.copyfile(cache / name, folder / name)
    (folder / "render-folder.txt").write_text(f"{cache.resolve()}\n", encoding="utf-8")
    (folder / "clips.pcm").write_bytes(bytes(pcm))
    with open(folder / "clips.index", "w", encoding="utf-8") as index:
        for phrase in phrases:
            places = ",".join(f"{segments[s]['offset']}+{segments[s]['length']}"
                              for s in entries[phrase["words"]])
            index.write(f"{phrase['words']}\t{places}\n")
    (folder / "segments.json").write_text(
        json.dumps({"segments": segments,
                    "phrases": {w: e for w, e in entries.items()}}, ensure_ascii=False),
        encoding="utf-8")
    sums = sum(1 for p in phrases if p["numbers"])
    spoken_seconds = sum(at_rate(e - s) for s, e in map(padded, traces.values())) / RATE
    report = [
        f"phrases: {len(phrases)} ({sums} sums)",
        (cache / "render.txt").read_text(encoding="utf-8").strip(),
        f"sums composed of two pieces: {composed}",
        f"sums with more than {WHOLE_UP_TO} whose pieces differ from the whole phrase's accent "
        f"phrases, kept whole: {len(turned_back)}",
        f"segments: {len(segments)}, {len(pcm)} bytes of 16 kHz 16-bit PCM "
        f"({len(pcm) / RATE / 2:.0f} s)",
        f"one whole clip per phrase would be: {int(spoken_seconds * RATE * 2)} bytes "
        f"({spoken_seconds:.0f} s)",
    ]
    report += [loudness_report, gains_report, *pieces_report]
    report += ["kept whole: " + w for w in turned_back]
    return "\n".join(report) + "\n"


# --- The check ---------------------------------------------------------------------------------


def check(folder):
    folder = pathlib.Path(folder)
    data = json.loads((folder / "segments.json").read_text(encoding="utf-8"))
    with gzip.open(folder / "traces.json.gz", "rt", encoding="utf-8") as traces_file:
        traces = json.load(traces_file)
    segments = data["segments"]
    pcm_samples = (folder / "clips.pcm").stat().st_size // 2
    index = {}
    for line in (folder / "clips.index").read_text(encoding="utf-8").splitlines():
        words, places = line.split("\t")
        index[words] = [tuple(int(n) for n in p.split("+")) for p in places.split(",")]
    problems = []
    pieces = 0
    for words, used in data["phrases"].items():
        own = accent_phrases(traces[words])
        heard = []
        for s in used:
            seg = segments[s]
            found = accent_phrases(traces[seg["source"]], seg["start"], seg["end"])
            if found is None:
                problems.append(f"{words}: a cut in {seg['source']} splits an accent phrase")
                found = []
            heard += found
            length = at_rate(seg["end"]) - at_rate(seg["start"])
            if seg["length"] != length or seg["offset"] + seg["length"] > pcm_samples:
                problems.append(f"{words}: segment of {seg['source']} is not its span's length")
        pieces += len(used) > 1
        if heard != own:
            problems.append(f"{words}: clips say {heard}, the whole phrase {own}")
        if index.get(words) != [(segments[s]["offset"], segments[s]["length"]) for s in used]:
            problems.append(f"{words}: clips.index differs from segments.json")
    if set(index) != set(data["phrases"]):
        problems.append("clips.index and segments.json list different phrases")
    for problem in problems:
        print(problem)
    print(f"{len(data['phrases'])} phrases checked against their traces, {pieces} of them "
          f"composed: {len(problems)} problems")
    return 1 if problems else 0


def main(argv):
    if len(argv) == 3 and argv[1] == "--check":
        return check(argv[2])
    if len(argv) not in (3, 4):
        fail("usage: render.py PHRASES OUTPUT_DIR | render.py --check DIR")
    phrase_path = pathlib.Path(argv[1])
    output = pathlib.Path(argv[2])
    cache_root = pathlib.Path(argv[3] if len(argv) == 4 else
                              os.environ.get("FUWARIKO_CACHE",
                                             pathlib.Path.home() / ".cache" / "fuwariko"))
    problem = missing()
    if problem:
        fail(problem)
    phrases = read_phrases(phrase_path)
    folder = cached_render(phrases, phrase_path.read_bytes(), cache_root,
                           int(os.environ.get("FUWARIKO_VOICE_JOBS", "4")))
    report = compose(phrases, folder, output)
    (output / "report.txt").write_text(report, encoding="utf-8")
    print(report, end="")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
