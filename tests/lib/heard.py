# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""What the real-audio plays share, whatever plays the program (a real window, a browser page): a
PulseAudio server of the play's own whose default sink is a null sink, its monitor recorded with
parec; the clips the build made (the index and the block of samples); and the comparison of the
recording with a clip (normalized cross-correlation, the stretch of sound).

The plays judge an utterance as heard when its clip matches the recording with a correlation of at
least MIN_CORRELATION and the recording's sound is as long as the clip's within LENGTH_TOLERANCE.
"""

import os
import pathlib
import subprocess
import time

import numpy as np

RATE = 16000
MIN_CORRELATION = 0.9
LENGTH_TOLERANCE = 0.05  # seconds
SOUND = 200  # a sample above this (of 32767) is sound, not silence
PAUSE = RATE // 4  # the program's pause between the phrases of one utterance


def _wait(what, probe, seconds):
    deadline = time.monotonic() + seconds
    while not probe():
        if time.monotonic() > deadline:
            raise RuntimeError(f"{what}: not within {seconds} s")
        time.sleep(0.05)


class Recorder:
    """A PulseAudio server with one null sink as the default, and parec recording its monitor.
    The recorder needs a while to start under load: it is made ready only once its first bytes
    have arrived. With a `priority`, the server's threads run in Linux's round-robin real-time
    class at that priority once it is up (it sets its own main thread back to the ordinary class
    as it starts, and raises its output thread further itself), as a system's sound engine runs
    above ordinary processes; that needs root or a real-time limit (ulimit -r) of that priority,
    and raises PermissionError without."""

    def __init__(self, folder, log=print, priority=None):
        self.folder = pathlib.Path(folder)
        self.socket = self.folder / "pulse.socket"
        self.server = f"unix:{self.socket}"
        self.path = self.folder / "recording.raw"
        env = dict(os.environ, PULSE_RUNTIME_PATH=str(self.folder / "pulse"),
                   PULSE_STATE_PATH=str(self.folder / "pulse"))
        self.pulse = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
             "--log-target=file:" + str(self.folder / "pulse.log"),
             "-L", f"module-native-protocol-unix socket={self.socket} auth-anonymous=1",
             "-L", f"module-null-sink sink_name=voice rate={RATE} channels=1 format=s16le",
             "-L", "module-always-sink"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _wait("the PulseAudio server", lambda: subprocess.run(
            ["pactl", "-s", self.server, "info"], stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL).returncode == 0, seconds=30)
        if priority is not None:
            try:
                for task in pathlib.Path(f"/proc/{self.pulse.pid}/task").iterdir():
                    if os.sched_getscheduler(int(task.name)) == os.SCHED_OTHER:
                        os.sched_setscheduler(int(task.name), os.SCHED_RR,
                                              os.sched_param(priority))
            except PermissionError:
                self.pulse.kill()
                self.pulse.wait()
                raise
        subprocess.run(["pactl", "-s", self.server, "set-default-sink", "voice"], check=True)
        self.out = open(self.path, "wb")
        self.parec = subprocess.Popen(
            ["parec", "-s", self.server, "-d", "voice.monitor", "--raw", "--format=s16le",
             f"--rate={RATE}", "--channels=1", "--latency-msec=20"], stdout=self.out)
        _wait("the recorder's first bytes", lambda: self.path.stat().st_size > 0, seconds=30)
        log(f"recording from the null sink's monitor ({self.now()} samples at start)")

    def now(self):
        """The recording's length so far, in samples: where what the sink plays now will lie.
        The sink's monitor is not the wall clock (a sink with nothing to play may pause), so a
        play marks its moments by this and not by time."""
        return self.path.stat().st_size // 2

    def samples(self, start=0):
        """The recording so far from sample `start` on (from its beginning unless given)."""
        with open(self.path, "rb") as recording:
            recording.seek(2 * start)
            data = recording.read()
        return np.frombuffer(data[: len(data) // 2 * 2], dtype="<i2").astype(np.float64)

    def stop(self):
        for process in (self.parec, self.pulse):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
        self.out.close()


class Clips:
    """The clips the build made: the index and the block of samples beside it."""

    def __init__(self, folder):
        folder = pathlib.Path(folder)
        self.samples = np.frombuffer((folder / "clips.pcm").read_bytes(), dtype="<i2")
        self.index = {}
        for line in (folder / "clips.index").read_text(encoding="utf-8").splitlines():
            words, places = line.split("\t")
            self.index[words] = [tuple(int(n) for n in p.split("+")) for p in places.split(",")]

    def segments(self, words_list):
        """The (start, length) segments the phrases are said from, in order, a pause between the
        phrases marked by None; a phrase not in the index is said part by part (split at its
        ideographic spaces). KeyError for a phrase without a clip."""
        said = []
        for words in words_list:
            parts = [words] if words in self.index else [p for p in words.split("\u3000") if p]
            for part in parts:
                if part not in self.index:
                    raise KeyError(part)
                if said:
                    said.append(None)
                said += self.index[part]
        return said

    def audio(self, words_list):
        """The clips of the phrases one after the other, with the program's pause between."""
        pieces = [np.zeros(PAUSE, dtype="<i2") if s is None else self.samples[s[0]:s[0] + s[1]]
                  for s in self.segments(words_list)]
        return np.concatenate(pieces).astype(np.float64)


def first_sound(samples, start=0):
    """The index of the first sample above SOUND from `start` on, or None when all is silence."""
    loud = np.flatnonzero(np.abs(samples[max(0, start):]) > SOUND)
    return max(0, start) + int(loud[0]) if loud.size else None


def identify_at(recording, clips, first):
    """Which of `clips` was said by the sound that starts at sample `first`: (index, normalized
    cross-correlation, the clip's offset in the recording). Each clip is matched only where its own first sound falls within a
    twentieth of a second of `first`, so however late the sound came, it is compared with the
    clip from its very beginning, and a sound that starts with anything but the clip (a click,
    a broken opening) correlates poorly."""
    best = None
    for index, clip in enumerate(clips):
        lead = first_sound(clip)
        lead = 0 if lead is None else lead
        offset, ncc = best_match(recording, clip, first - lead - RATE // 20,
                                 first - lead + RATE // 20)
        if best is None or ncc > best[1]:
            best = (index, ncc, offset)
    return best


def judge_at(recording, clips, first):
    """The utterance that starts at sample `first` judged against `clips`, the clips it may be:
    (index of the best, its correlation, seconds of sound found, the clip's seconds of sound,
    the fault or None). A fault is a correlation below MIN_CORRELATION (a clip broken, cut or
    not among `clips`) or a sound longer or shorter than the clip's by more than
    LENGTH_TOLERANCE (a gap filled with silence, a clip cut short)."""
    index, ncc, offset = identify_at(recording, clips, first)
    expected = sound_span(clips[index])
    found = sound_span(recording, max(0, offset - RATE // 10))
    expected_length = (expected[1] - expected[0]) / RATE
    found_length = (found[1] - found[0]) / RATE
    fault = None
    if ncc < MIN_CORRELATION:
        fault = f"correlation {ncc:.3f} below {MIN_CORRELATION}"
    elif abs(found_length - expected_length) > LENGTH_TOLERANCE:
        fault = f"sound of {found_length:.3f} s, the clip's {expected_length:.3f} s"
    return index, ncc, found_length, expected_length, fault


def sound_span(samples, start=0):
    """The first and the last sample index above SOUND from `start`, up to the first silence of
    0.6 s after the sound began (longer than the pause between an utterance's phrases); None when
    there is no sound."""
    loud = np.flatnonzero(np.abs(samples[start:]) > SOUND)
    if loud.size == 0:
        return None
    gaps = np.flatnonzero(np.diff(loud) > 0.6 * RATE)
    last = loud[gaps[0]] if gaps.size else loud[-1]
    return start + loud[0], start + last


def best_match(recording, clip, start, end):
    """The offset in recording[start:end] where clip matches best, and the normalized
    cross-correlation there. ValueError when the recording ends before the clip could have."""
    start = max(0, start)
    window = recording[start:end + clip.size]
    if window.size < clip.size:
        raise ValueError("the recording ends before the clip could have ended")
    n = 1 << int(np.ceil(np.log2(window.size + clip.size)))
    correlation = np.fft.irfft(np.fft.rfft(window, n) * np.conj(np.fft.rfft(clip, n)), n)
    correlation = correlation[: window.size - clip.size + 1]
    energy = np.concatenate(([0.0], np.cumsum(window ** 2)))
    local = energy[clip.size:] - energy[: -clip.size]
    norm = np.sqrt(np.maximum(local, 1e-9) * np.dot(clip, clip))
    ncc = correlation / norm
    # Silence against silence correlates to nothing; only stretches with sound compete.
    ncc[local < 1e-3 * np.dot(clip, clip)] = 0
    best = int(np.argmax(ncc))
    return start + best, float(ncc[best])


def heard_as(recording, clip, moment, before=RATE // 2, after=3 * RATE):
    """How `clip` was heard from `moment` on: (correlation, seconds of sound found, the clip's
    seconds of sound, seconds from `moment` to the first sound), or None when nothing sounds."""
    offset, ncc = best_match(recording, clip, moment - before, moment + after)
    expected = sound_span(clip)
    found = sound_span(recording, max(0, offset - RATE // 10))
    if found is None:
        return None
    return (ncc, (found[1] - found[0]) / RATE, (expected[1] - expected[0]) / RATE,
            (found[0] - moment) / RATE)
