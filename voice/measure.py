# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""How a join of two pieces sounds, measured on 16 kHz mono samples: the waveform's step at the
join against the clip's own steps, the energy above 4 kHz around it, the pitch on either side, and
a clip's loudness. render.py chooses its pieces and gains with these, and joins.py checks the
clips the program plays with the same ones.
"""
import numpy as np

RATE = 16000
FULL_SCALE = 32768

# Pitch: the difference function over a 16 ms window, for 60 to 400 Hz, every 5 ms.
PITCH_WINDOW = 256
SHORTEST_PERIOD = RATE // 400
LONGEST_PERIOD = RATE // 60
PITCH_HOP = 80
PITCH_REACH = RATE // 4  # how far from the join a voiced frame is looked for
PITCH_FRAMES = 3  # voiced frames nearest the join whose median is the pitch on that side
VOICED_BELOW = 0.2  # the normalised difference at a voiced frame's period
SILENT_BELOW = 300.0  # a frame quieter than this (RMS) is not voiced


def step_at(samples, join):
    """The waveform's step from the last sample before `join` to the first at it."""
    return abs(float(samples[join]) - float(samples[join - 1]))


def step_ceiling(samples):
    """The clip's own 99.9th-percentile step between neighbouring samples."""
    return float(np.percentile(np.abs(np.diff(samples.astype(np.float64))), 99.9))


def _highpass(taps=63, cutoff=4000.0):
    n = np.arange(taps) - (taps - 1) / 2
    low = np.sinc(2 * cutoff / RATE * n) * 2 * cutoff / RATE * np.blackman(taps)
    high = -low
    high[(taps - 1) // 2] += 1.0
    return high


HIGHPASS = _highpass()


def high_band_db(samples, join, reach=RATE // 1000):
    """The energy above 4 kHz within `reach` samples (1 ms) of `join`, in dB of full scale."""
    span = samples[max(0, join - reach - len(HIGHPASS)):join + reach + len(HIGHPASS)]
    high = np.convolve(span.astype(np.float64), HIGHPASS, mode="same")
    middle = join - max(0, join - reach - len(HIGHPASS))
    part = high[max(0, middle - reach):middle + reach]
    return 10 * np.log10(np.mean(part ** 2) / FULL_SCALE ** 2 + 1e-12)


def _frame_pitch(frame):
    """The frame's pitch in Hz, or None where it is not voiced (YIN's normalised difference)."""
    frame = frame.astype(np.float64)
    if np.sqrt(np.mean(frame[:PITCH_WINDOW] ** 2)) < SILENT_BELOW:
        return None
    head = frame[:PITCH_WINDOW]
    lags = np.arange(1, LONGEST_PERIOD + 2)
    windows = np.lib.stride_tricks.sliding_window_view(frame, PITCH_WINDOW)[lags]
    difference = np.concatenate([[0.0], np.sum((windows - head) ** 2, axis=1)])
    cumulative = np.cumsum(difference[1:]) / np.arange(1, len(difference))
    normalised = np.ones_like(difference)
    normalised[1:] = difference[1:] / np.maximum(cumulative, 1e-9)
    candidates = np.nonzero(normalised[SHORTEST_PERIOD:LONGEST_PERIOD + 1] < VOICED_BELOW)[0]
    if len(candidates) == 0:
        return None
    lag = candidates[0] + SHORTEST_PERIOD
    while lag + 1 <= LONGEST_PERIOD and normalised[lag + 1] < normalised[lag]:
        lag += 1
    a, b, c = normalised[lag - 1], normalised[lag], normalised[lag + 1]
    bend = a - 2 * b + c
    shift = 0.5 * (a - c) / bend if bend > 0 else 0.0
    return RATE / (lag + shift)


FRAME = PITCH_WINDOW + LONGEST_PERIOD + 2


def pitch_before(samples, join):
    """The pitch (Hz) of the voiced frames nearest before `join`, each wholly before it; None
    where none lies within a quarter of a second."""
    found = []
    end = join
    while end - FRAME >= max(0, join - PITCH_REACH) and len(found) < PITCH_FRAMES:
        pitch = _frame_pitch(samples[end - FRAME:end])
        if pitch is not None:
            found.append(pitch)
        end -= PITCH_HOP
    return float(np.median(found)) if len(found) == PITCH_FRAMES else None


def pitch_after(samples, join):
    """The pitch (Hz) of the voiced frames nearest after `join`, each wholly after it."""
    found = []
    start = join
    while start + FRAME <= min(len(samples), join + PITCH_REACH) and len(found) < PITCH_FRAMES:
        pitch = _frame_pitch(samples[start:start + FRAME])
        if pitch is not None:
            found.append(pitch)
        start += PITCH_HOP
    return float(np.median(found)) if len(found) == PITCH_FRAMES else None


def semitones(low, high):
    return 12 * np.log2(high / low)


def pitch_jump(samples, join):
    """The pitch's rise across `join` in semitones (a fall is negative); None where a side has no
    voiced frames near it."""
    before, after = pitch_before(samples, join), pitch_after(samples, join)
    if before is None or after is None:
        return None
    return float(semitones(before, after))


LOUDNESS_FRAME = RATE // 50  # 20 ms
LOUDNESS_GATE = 30.0  # frames this many dB under the clip's loudest do not count


def loudness_db(samples):
    """The clip's loudness: its mean power over the 20 ms frames within 30 dB of its loudest, in
    dB of full scale."""
    count = len(samples) // LOUDNESS_FRAME
    frames = samples[:count * LOUDNESS_FRAME].astype(np.float64).reshape(count, LOUDNESS_FRAME)
    power = np.mean(frames ** 2, axis=1) / FULL_SCALE ** 2 + 1e-12
    loud = power[power >= power.max() * 10 ** (-LOUDNESS_GATE / 10)]
    return float(10 * np.log10(np.mean(loud)))
