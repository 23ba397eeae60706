#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The whole render of the voice's phrases with Open JTalk, kept in a cache outside the build.

Every phrase is rendered whole (48 kHz), its trace kept, and the audio resampled to 16 kHz mono
16-bit. The render lives in CACHE_ROOT/voice-<key>, the key a hash of everything it is made from:
the voice, the dictionary, the synthesiser, the phrase list and this file (which holds every step
of the render and nothing else, so that a change to how clips are composed out of the render does
not render again). A folder is used only when it holds a finished render (.complete).
"""
import concurrent.futures
import gzip
import hashlib
import json
import pathlib
import shutil
import subprocess
import tempfile
import time
import wave

import numpy as np

DICTIONARY = pathlib.Path("/var/lib/mecab/dic/open-jtalk/naist-jdic")
VOICE = pathlib.Path("/usr/share/hts-voice/nitech-jp-atr503-m001/nitech_jp_atr503_m001.htsvoice")
SYNTHESISER = "open_jtalk"
SOURCE_RATE = 48000
RATE = 16000


def missing():
    """What the render needs and the machine lacks, as a sentence; None when nothing."""
    for needed in (DICTIONARY, VOICE):
        if not needed.exists():
            return (f"{needed} is missing (Debian's open-jtalk-mecab-naist-jdic and the contrib "
                    "package hts-voice-nitech-jp-atr503-m001)")
    if shutil.which(SYNTHESISER) is None:
        return "open_jtalk is missing (Debian's open-jtalk)"
    return None


def cache_key(phrase_bytes):
    digest = hashlib.sha256()

    def add(name, data):
        digest.update(name.encode() + b"\0" + hashlib.sha256(data).digest())

    add("voice", VOICE.read_bytes())
    for path in sorted(DICTIONARY.iterdir()):
        add("dictionary/" + path.name, path.read_bytes())
    add("synthesiser", pathlib.Path(shutil.which(SYNTHESISER)).read_bytes())
    add("phrases", phrase_bytes)
    add("render", pathlib.Path(__file__).read_bytes())
    return digest.hexdigest()[:16]


# --- Audio -------------------------------------------------------------------------------------


def lowpass(taps=121, cutoff=7200.0):
    n = np.arange(taps) - (taps - 1) / 2
    h = np.sinc(2 * cutoff / SOURCE_RATE * n) * np.blackman(taps)
    return h / h.sum()


FILTER = lowpass()


def resample(samples):
    """48 kHz to 16 kHz: low-pass, then every third sample."""
    filtered = np.convolve(samples.astype(np.float64), FILTER, mode="same")
    return np.clip(np.round(filtered[:: SOURCE_RATE // RATE]), -32768, 32767).astype("<i2")


# --- Traces ------------------------------------------------------------------------------------


def output_labels(trace_text):
    """The [Output label] lines of a trace: (start, end, label)."""
    labels = []
    inside = False
    for line in trace_text.splitlines():
        if line.startswith("["):
            inside = line.startswith("[Output label]")
            continue
        if inside and line.strip():
            start, end, label = line.split(" ", 2)
            labels.append((int(start), int(end), label))
    return labels


# --- Rendering ---------------------------------------------------------------------------------


def render_one(work, index, spoken):
    text = work / f"{index}.txt"
    text.write_text(spoken + "\n", encoding="utf-8")
    audio, trace = work / f"{index}.wav", work / f"{index}.trace"
    subprocess.run(
        [SYNTHESISER, "-x", str(DICTIONARY), "-m", str(VOICE), "-ow", str(audio), "-ot", str(trace),
         str(text)],
        check=True,
        stdout=subprocess.DEVNULL,
    )
    with wave.open(str(audio), "rb") as w:
        if w.getframerate() != SOURCE_RATE or w.getnchannels() != 1 or w.getsampwidth() != 2:
            raise ValueError(f"unexpected audio format for {spoken}")
        samples = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2")
    labels = output_labels(trace.read_text(encoding="utf-8"))
    audio.unlink()
    trace.unlink()
    text.unlink()
    return resample(samples), labels


def render(phrases, folder, jobs):
    """Renders every phrase whole into `folder`: rendered.npz (each phrase's audio at 16 kHz, in
    the list's order, and where each starts), traces.json.gz (each phrase's output labels) and
    render.txt (how long it took)."""
    folder.mkdir(parents=True)
    work = folder / "work"
    work.mkdir()
    started = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        results = list(pool.map(lambda ip: render_one(work, ip[0], ip[1]["spoken"]),
                                enumerate(phrases)))
    shutil.rmtree(work)
    seconds = time.monotonic() - started
    starts = np.cumsum([0] + [len(r[0]) for r in results])
    np.savez(folder / "rendered.npz", audio=np.concatenate([r[0] for r in results]),
             starts=starts)
    with gzip.open(folder / "traces.json.gz", "wt", encoding="utf-8") as out:
        json.dump({p["words"]: r[1] for p, r in zip(phrases, results)}, out, ensure_ascii=False)
    (folder / "render.txt").write_text(
        f"{len(phrases)} phrases rendered in {seconds:.1f} s with {jobs} jobs\n", encoding="utf-8")


def cached_render(phrases, phrase_bytes, cache_root, jobs):
    """The folder of the render of `phrases` in `cache_root`, rendered first unless it is there."""
    cache_root.mkdir(parents=True, exist_ok=True)
    folder = cache_root / f"voice-{cache_key(phrase_bytes)}"
    if (folder / ".complete").exists():
        print(f"voice: the render of {len(phrases)} phrases found in {folder}")
        return folder
    print(f"voice: rendering {len(phrases)} phrases into {folder} with {jobs} jobs")
    partial = pathlib.Path(tempfile.mkdtemp(prefix=folder.name + ".", dir=cache_root))
    render(phrases, partial / "voice", jobs)
    (partial / "voice" / ".complete").touch()
    try:
        (partial / "voice").rename(folder)
    except OSError:
        pass  # another build finished the same render first
    shutil.rmtree(partial, ignore_errors=True)
    return folder


def load_render(phrases, folder):
    """Each phrase's 16 kHz audio and output labels, by its words."""
    with np.load(folder / "rendered.npz") as rendered:
        audio, starts = rendered["audio"], rendered["starts"]
    with gzip.open(folder / "traces.json.gz", "rt", encoding="utf-8") as traces_file:
        traces = {w: [tuple(l) for l in labels] for w, labels in json.load(traces_file).items()}
    audio = {p["words"]: audio[starts[i]:starts[i + 1]] for i, p in enumerate(phrases)}
    return audio, traces
