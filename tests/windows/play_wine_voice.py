# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Hears the Windows program under Wine: a PulseAudio server of the play's own with a null sink
(tests/e2e/voice.py's recorder), its monitor recorded while the program plays a repeat round at the
easiest level in a real window, each utterance compared with the clips the build embedded.

usage: play_wine_voice.py PROGRAM.exe OUTPUT_DIR   (tests/e2e/run.sh sets up the display first)

Windows' accessibility is not reachable from Wine, so no assistive tool listens and the voice is
on from the start; the play reads no numbers either, and finds each answer by trying the sums in
turn (play_wine.py). What it heard must therefore name itself: each utterance is matched against
every sum of the level (the opening against the start text followed by each sum), the best must
correlate at least voice.MIN_CORRELATION with its sound as long as the clip's within
voice.LENGTH_TOLERANCE, and its two numbers must add up to the answer the program then took. The
speaker switch (bottom-right corner) is clicked off for two problems, which must be silent, and on
again; the rank text at the end must match one of the ten. Wine's PulseAudio driver gets 100 ms of
latency (PULSE_LATENCY_MSEC): with less, a loaded machine underruns.
"""

import os
import pathlib
import re
import shutil
import subprocess
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, "..", "e2e"))
import play_wine  # noqa: E402
import voice  # noqa: E402
from play_wine import Failure, log  # noqa: E402

RATE = voice.RATE
LIMIT = 4  # the easiest level's operands: 1 to 4
START = "くりかえし練習をはじめます"
SWITCHED_OFF = (5, 6)  # problems (from 0) answered with the voice off
# The speaker switch's centre: 16 pixels from the right and bottom edges, 32 pixels square.
SWITCH = (play_wine.ROUND[1] - 32, play_wine.ROUND[2] - 32)


def sums():
    return [(a, b) for a in range(1, LIMIT + 1) for b in range(1, LIMIT + 1)]


def identify(recording, clips, mark, candidates):
    """The candidate (a list of phrases) that matches the recording best after `mark`: (ncc,
    candidate, offset)."""
    best = None
    for candidate in candidates:
        clip = clips.audio(candidate)
        offset, ncc = voice.best_match(recording, clip, mark - RATE // 2, mark + 3 * RATE)
        if best is None or ncc > best[0]:
            best = (ncc, candidate, offset)
    return best


def answer_round(screen, window, empty_box, awards_before, recorder):
    """Ten right answers found by trying; returns the answers and, for each, where the recording
    stood at the release of its last key."""
    fill = play_wine.count(screen.grab(window, play_wine.ROUND_BAR), play_wine.is_blue_fill)
    answers, marks = [], []
    for problem in range(10):
        if problem == SWITCHED_OFF[0] or problem == SWITCHED_OFF[-1] + 1:
            screen.click(window, SWITCH)
            log(f"speaker switch clicked before problem {problem + 1}")
        for answer in range(2, 2 * LIMIT + 1):
            text = str(answer)
            screen.type(text[:-1])
            # Where the recording stands at the release of the last key, which brings the next
            # problem when the answer is right.
            subprocess.run(["xdotool", "keydown", text[-1]], check=True, timeout=10)
            time.sleep(play_wine.KEY_HOLD)
            subprocess.run(["xdotool", "keyup", text[-1]], check=True, timeout=10)
            mark = recorder.now()
            started = time.monotonic()
            accepted = False
            while time.monotonic() - started < 1.5:
                now = play_wine.count(screen.grab(window, play_wine.ROUND_BAR),
                                      play_wine.is_blue_fill)
                if now > fill or (problem == 9 and
                                   screen.grab(window, play_wine.ROUND_AWARDS) != awards_before):
                    fill = now
                    accepted = True
                    break
                if (time.monotonic() - started > 0.4 and
                        screen.grab(window, play_wine.ROUND_BOX) != empty_box):
                    break
                time.sleep(play_wine.POLL)
            if accepted:
                break
            for _ in text:
                screen.key("BackSpace")
            play_wine.wait_until("the wrong answer to go",
                                 lambda: screen.grab(window, play_wine.ROUND_BOX) == empty_box)
        else:
            raise Failure(f"no answer was taken for sum {problem + 1}")
        answers.append(answer)
        marks.append(mark)
        log(f"sum {problem + 1}: {answer}")
        # The next problem (or the rank) is heard out before the next answer.
        time.sleep(2.5)
    return answers, marks


def play(program, outdir, env):
    clips = voice.Clips(pathlib.Path(outdir) / "voice" / "clips")
    folder = pathlib.Path(os.environ.get("XDG_RUNTIME_DIR", "/tmp")) / "voice"
    folder.mkdir(exist_ok=True)
    recorder = voice.Recorder(folder)
    env = dict(env, PULSE_SERVER=recorder.server, PULSE_LATENCY_MSEC="100")
    process = subprocess.Popen(["wine", program], env=env)
    try:
        screen = play_wine.Screen()
        screen.wait_window(play_wine.MAIN[0], seconds=60)
        time.sleep(1.0)
        opened = recorder.now()
        screen.key("Return")
        window = screen.wait_window(play_wine.ROUND[0])
        time.sleep(0.5)
        empty_box = screen.grab(window, play_wine.ROUND_BOX)
        awards_before = screen.grab(window, play_wine.ROUND_AWARDS)
        time.sleep(4.0)
        answers, marks = answer_round(screen, window, empty_box, awards_before, recorder)
        screen.click(window, play_wine.ROUND_CLOSE)
        screen.wait_window(play_wine.ROUND[0], present=False)
        screen.key("c", modifier="alt")
        status = process.wait(timeout=20)
        if status != 0:
            raise Failure(f"the program ended with status {status} after Alt+C")
    finally:
        if process.poll() is None:
            process.kill()
        recorder.stop()
    try:
        judge(recorder, clips, opened, answers, marks)
    except Failure:
        # The recording and the marks, for a look at what went wrong.
        shutil.copyfile(recorder.path, pathlib.Path(outdir) / "voice-recording.raw")
        (pathlib.Path(outdir) / "voice-marks.txt").write_text(
            "\n".join(f"{m}\t{a}" for m, a in zip([opened] + marks, [None] + answers)) + "\n")
        log(f"the recording: {outdir}/voice-recording.raw (16 kHz mono s16le), the marks and "
            f"answers in {outdir}/voice-marks.txt")
        raise


def judge(recorder, clips, opened, answers, marks):
    recording = recorder.samples()
    problems = []
    # What is heard after each mark: the opening before the first answer, then after answer k
    # the problem that answer k + 1 solved, and after the tenth the rank.
    heard = [("the opening", opened, [[START, f"{a} たす {b} は"] for a, b in sums()], answers[0])]
    for k in range(9):
        if k in SWITCHED_OFF:
            continue
        heard.append((f"problem {k + 2}", marks[k], [[f"{a} たす {b} は"] for a, b in sums()],
                      answers[k + 1]))
    heard.append(("the rank", marks[9], [[r] for r in voice.play.RANK_TEXTS], None))
    delays = []
    for what, mark, candidates, total in heard:
        ncc, candidate, offset = identify(recording, clips, mark, candidates)
        clip = clips.audio(candidate)
        expected = voice.sound_span(clip)
        found = voice.sound_span(recording, offset - RATE // 10)
        if found is None:
            problems.append(f"{what}: nothing heard")
            continue
        expected_length = (expected[1] - expected[0]) / RATE
        found_length = (found[1] - found[0]) / RATE
        if what != "the opening":
            delays.append((found[0] - mark) / RATE)
        log(f"{what}: heard {' / '.join(candidate)}, correlation {ncc:.3f}, sound "
            f"{found_length:.3f} s for the clip's {expected_length:.3f} s, first sound "
            f"{(found[0] - mark) * 1000 // RATE} ms after the mark")
        if ncc < voice.MIN_CORRELATION:
            problems.append(f"{what}: correlation {ncc:.3f} below {voice.MIN_CORRELATION}")
        if abs(found_length - expected_length) > voice.LENGTH_TOLERANCE:
            problems.append(f"{what}: sound of {found_length:.3f} s, the clip's "
                            f"{expected_length:.3f} s")
        if total is not None:
            a, b = (int(n) for n in re.fullmatch(r"(\d+) たす (\d+) は", candidate[-1]).groups())
            if a + b != total:
                problems.append(f"{what}: heard {a} + {b}, but the answer taken was {total}")
    for k in SWITCHED_OFF:
        stretch = recording[marks[k]:marks[k] + 2 * RATE]
        peak = float(abs(stretch).max()) if stretch.size else 0.0
        log(f"problem {k + 2} with the switch off: peak {peak:.0f} over {stretch.size / RATE:.1f} s")
        if stretch.size < RATE:
            problems.append(f"problem {k + 2}: only {stretch.size / RATE:.1f} s recorded")
        if peak > voice.SOUND:
            problems.append(f"problem {k + 2}: sound (peak {peak:.0f}) with the switch off")
    if delays:
        delays.sort()
        log(f"first sound after the key's release: median {delays[len(delays) // 2] * 1000:.0f} "
            f"ms, range {delays[0] * 1000:.0f}-{delays[-1] * 1000:.0f} ms")
    if problems:
        raise Failure("; ".join(problems))
    log("PASS")


if __name__ == "__main__":
    sys.exit(play_wine.run(play, __doc__))
