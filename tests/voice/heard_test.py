# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The judge of the real-audio plays (tests/lib/heard.py) on recordings made from the build's own
clips: an utterance heard whole must be taken for the right sum however late it starts after the
key, and each planted fault (another sum, gaps of silence as a starved sound server leaves them,
a click before the clip, a clip cut short, silence) must be found.

usage: heard_test.py CLIPS_DIR
"""
import sys

import numpy as np

import heard

RATE = heard.RATE
SUMS = [f"{a} たす {b} は" for a in range(1, 5) for b in range(1, 5)]
SAID = "2 たす 4 は"
MARK = 2 * RATE  # where the key was released in each recording


def with_gaps(clip):
    """The clip with 40 ms of silence at three places in its sound, as Wine's sound driver fills
    the gaps when the server runs dry."""
    pieces, last = [], 0
    for at in np.linspace(0.3, 0.8, 3) * clip.size:
        pieces += [clip[last:int(at)], np.zeros(RATE // 25)]
        last = int(at)
    return np.concatenate(pieces + [clip[last:]])


def with_click(clip):
    """A short burst 150 ms before the clip's own sound: a sound that starts broken."""
    click = np.zeros(RATE * 3 // 20)
    click[:40] = 6000
    return np.concatenate([click, clip])


def recording(sound, delay):
    """Two seconds of silence up to the mark, then `sound` starting `delay` seconds after it."""
    return np.concatenate([np.zeros(MARK + int(delay * RATE)), sound, np.zeros(2 * RATE)])


def main():
    clips = heard.Clips(sys.argv[1])
    candidates = [clips.audio([s]) for s in SUMS]
    said = clips.audio([SAID])
    other = clips.audio(["てんすう 15てん"])
    # (case, the recording, whether the judge must find a fault)
    cases = [
        ("heard at once", recording(said, 0.05), False),
        # Under load the window's work before the sound may take over a second: the judge
        # looked only a second past the key and took a neighbouring sum.
        ("heard 1.6 s after the key", recording(said, 1.6), False),
        ("heard 4 s after the key", recording(said, 4.0), False),
        ("a text that is no sum", recording(other, 0.1), True),
        ("gaps of silence in the sound", recording(with_gaps(said), 0.1), True),
        ("a click before the sound", recording(with_click(said), 0.1), True),
        ("the clip cut short", recording(said[: said.size * 2 // 3], 0.1), True),
    ]
    failures = []
    for case, samples, faulty in cases:
        first = heard.first_sound(samples, MARK - RATE // 2)
        index, ncc, found, expected, fault = heard.judge_at(samples, candidates, first)
        print(f"{case}: {SUMS[index]}, correlation {ncc:.3f}, sound {found:.3f} s of "
              f"{expected:.3f} s, fault: {fault}")
        if faulty and fault is None:
            failures.append(f"{case}: no fault found")
        if not faulty and (fault is not None or SUMS[index] != SAID):
            failures.append(f"{case}: judged {SUMS[index]} with {fault}, not {SAID} heard whole")
    if heard.first_sound(recording(np.zeros(RATE), 0), MARK - RATE // 2) is not None:
        failures.append("silence: a first sound found")
    if failures:
        sys.exit("FAIL: " + "; ".join(failures))
    print("PASS")


if __name__ == "__main__":
    main()
