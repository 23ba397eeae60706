# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Hears the program: a PulseAudio server of the play's own with a null sink, its monitor recorded
with parec while the real program plays a repeat round and a test sheet in a real window, the
recording compared with the clips the build embedded.

usage: voice.py PROGRAM OUTPUT_DIR [--latency]   (run.sh sets up the display and the buses first)

The program is started with its accessibility on, as the other plays start it: an assistive tool
listens, so the voice starts off, and the practice window's opening must be silent. The speaker
switch (a check box "おと" to AT-SPI) is then clicked on, and every new problem must be heard: its
stretch of the recording must match the problem's clip with a normalized cross-correlation of at
least MIN_CORRELATION, its sound as long as the clip's within LENGTH_TOLERANCE. The switch is
clicked off for three problems, which must be silent, and on again for the last problem and the
rank text. The test sheet then opens with the voice on: its start text and first row, the second
and third rows reached by Enter, and the score after "さいてん" must be heard the same way.

The recorder needs a while to start under load: the play starts only once its first bytes have
arrived, and nothing is retried. With --latency the play also prints, for each problem, the time
from the key release that brought it to its first sound in the recording (the figures of
bench/README.md); they are measured, not judged.
"""

import os
import pathlib
import shutil
import subprocess
import sys
import time

import numpy as np
import pyatspi

import play
from heard import (
    LENGTH_TOLERANCE, MIN_CORRELATION, RATE, SOUND, Clips, Recorder, first_sound, heard_as)
from play import Failure, log, wait_for

PACE = 0.8  # seconds a child listens after the end of a clip before answering
PLAY_SECONDS = 140
# The play's sound server runs in the lowest real-time class, above ordinary processes, as a
# desktop's sound server does: at ordinary priority, at loads of 20 to 30, it came to put a gap of
# some 60 ms into an utterance that the program had handed it whole.
SOUND_SERVER_PRIORITY = 1
FIRST_SOUND_SECONDS = 10  # only for a sound that never comes: how late it comes is measured


class Expectations:
    """What must be heard or not heard, and when: judged once the recording is complete."""

    def __init__(self, recorder, clips):
        self.recorder = recorder
        self.clips = clips
        self.heard = []  # (what, phrases, moment)
        self.silent = []  # (what, from, to)

    def hear(self, what, phrases, moment, timed=False):
        """`phrases` must be heard from `moment` (a place in the recording) on; a timed one, which
        follows a key release at once, adds to the latency figures."""
        self.heard.append((what, phrases, moment, timed))

    def hear_out(self, what, phrases, moment, timed=False):
        """hear(), then waits as a child listens: for the first sound after `moment`, however
        late the program starts it (under load it may be seconds), then to the clip's end and
        PACE more, by the recording's own clock. A fixed wait from the key instead let the next
        key cut an utterance that had started late."""
        self.hear(what, phrases, moment, timed)
        length = self.clips.audio(phrases).size
        wait_for(f"{what}: its first sound",
                 lambda: first_sound(self.recorder.samples(moment)) is not None,
                 seconds=FIRST_SOUND_SECONDS)
        first = moment + first_sound(self.recorder.samples(moment))
        wait_for(f"{what}: heard out",
                 lambda: self.recorder.now() >= first + length + int(PACE * RATE),
                 seconds=length / RATE + 30)

    def silence(self, what, start, end):
        self.silent.append((what, start, end))

    def judge(self, latency=False):
        recording = self.recorder.samples()
        problems = []
        delays = []
        for what, phrases, moment, timed in self.heard:
            try:
                clip = self.clips.audio(phrases)
            except KeyError as missing:
                problems.append(f"{what}: no clip for {missing}")
                continue
            try:
                found = heard_as(recording, clip, moment)
            except ValueError as error:
                raise Failure(f"{what}: {error}")
            if found is None:
                problems.append(f"{what}: nothing heard")
                continue
            ncc, found_length, expected_length, delay = found
            if timed:
                delays.append(delay)
            log(f"{what}: correlation {ncc:.3f}, sound {found_length:.3f} s for the clip's "
                f"{expected_length:.3f} s, first sound {delay * 1000:.0f} ms after the key")
            if ncc < MIN_CORRELATION:
                problems.append(f"{what}: correlation {ncc:.3f} below {MIN_CORRELATION}")
            if abs(found_length - expected_length) > LENGTH_TOLERANCE:
                problems.append(f"{what}: sound of {found_length:.3f} s, the clip's "
                                f"{expected_length:.3f} s")
        for what, start, end in self.silent:
            stretch = recording[start:end]
            peak = float(np.max(np.abs(stretch))) if stretch.size else 0.0
            log(f"{what}: peak {peak:.0f} over {stretch.size / RATE:.1f} s")
            if stretch.size < RATE:
                problems.append(f"{what}: only {stretch.size / RATE:.1f} s recorded")
            if peak > SOUND:
                problems.append(f"{what}: sound (peak {peak:.0f}) where there must be silence")
        if latency and delays:
            log(f"first sound after the key's release: median {np.median(delays) * 1000:.0f} ms, "
                f"range {min(delays) * 1000:.0f}-{max(delays) * 1000:.0f} ms over "
                f"{len(delays)} utterances")
        if problems:
            raise Failure("; ".join(problems))


def speaker_switch(window):
    return wait_for("the speaker switch", lambda: play.find(window, pyatspi.ROLE_CHECK_BOX, "おと"))


def switch_to(user, window, on):
    speaker = speaker_switch(window)
    if play.has_state(speaker, pyatspi.STATE_CHECKED) != on:
        # xdotool's synchronous move waits for a motion that never comes when the pointer stands
        # there already, as it does at the switch's second click.
        user._xdotool("mousemove", "0", "0")
        user.click(speaker)
    wait_for(f"the switch {'on' if on else 'off'}",
             lambda: play.has_state(speaker, pyatspi.STATE_CHECKED) == on)


def answer(user, bar, answered, value, expect):
    """Types `value`; returns where the recording stood at its last key's release, which brings
    the next problem."""
    digits = str(value)
    play.type_text(user, digits[:-1])
    user._xdotool("keydown", digits[-1])
    time.sleep(play.KEY_HOLD)
    user._xdotool("keyup", digits[-1])
    released = expect.recorder.now()
    wait_for(f"the progress bar to reach {answered}",
             lambda: bar.queryValue().currentValue >= answered)
    return released


def repeat_round(screen, user, main, expect):
    start = wait_for("the repeat practice's start button",
                     lambda: play.button(main, description="くりかえし練習をはじめます"))
    wait_for("the focus on that button", lambda: play.has_state(start, pyatspi.STATE_FOCUSED))
    opened = expect.recorder.now()
    user.press("Return")
    practice = wait_for("the practice window", lambda: screen.window("れんしゅう"))
    panel = wait_for("the problem panel",
                     lambda: play.find(practice, pyatspi.ROLE_PANEL, "もんだい"))
    bar = play.find(practice, pyatspi.ROLE_PROGRESS_BAR, "すすみぐあい")
    if play.has_state(speaker_switch(practice), pyatspi.STATE_CHECKED):
        raise Failure("the voice is on while an assistive tool listens")
    time.sleep(4.0)
    expect.silence("the opening while an assistive tool listens", opened, expect.recorder.now())
    log("practice window open, the voice off: an assistive tool listens")
    switch_to(user, practice, True)
    log("speaker switch clicked on")

    def numbers():
        return wait_for("two numbers", lambda: (
            lambda n: n if len(n) == 2 else None)(play.number_labels(panel)))

    for answered in range(1, 11):
        first, second = numbers()
        if answered == 6:
            switch_to(user, practice, False)
            log("speaker switch clicked off")
        if answered == 9:
            switch_to(user, practice, True)
            log("speaker switch clicked on")
        released = answer(user, bar, answered, first + second, expect)
        if answered == 10:
            break
        problem = f"{numbers()[0]} たす {numbers()[1]} は"
        if 6 <= answered <= 8:
            time.sleep(2.5)
            expect.silence(f"problem {answered + 1} with the switch off", released,
                           expect.recorder.now())
            continue
        expect.hear_out(f"problem {answered + 1} '{problem}'", [problem], released, timed=True)
    title = wait_for("the rank text", lambda: (
        lambda t: t if any(t.endswith(r) for r in play.RANK_TEXTS) else None)(
            play.name(practice.getChildAtIndex(0))))
    rank = next(r for r in play.RANK_TEXTS if title.endswith(r))
    expect.hear_out(f"the rank '{rank}'", [rank], released, timed=True)
    log(f"round complete: '{rank}'")
    user.click(wait_for("the practice's 閉じる", lambda: play.button(practice, "閉じる")))
    wait_for("the practice window to close", lambda: screen.window("れんしゅう") is None)


def test_sheet(screen, user, main, expect):
    start = wait_for("the test's start button",
                     lambda: play.button(main, description="テストをはじめます"))
    opened = expect.recorder.now()
    user.click(start)
    sheet = wait_for("the test sheet window", lambda: screen.window("テスト"))
    panel = wait_for("the sheet", lambda: play.find(sheet, pyatspi.ROLE_PANEL, "テストの もんだい"))
    rows = wait_for("twenty rows", lambda: (lambda r: r if len(r) == 20 else None)(
        play.sheet_rows(panel)))
    first_row = f"1ばん\u3000{rows[0][0]} たす {rows[0][1]} は"
    expect.hear_out("the sheet's start and row 1", ["テストをはじめます", first_row], opened)
    for row in range(3):
        first, second, box = play.sheet_rows(panel)[row]
        wait_for(f"answer box {row + 1} to have the focus",
                 lambda: play.has_state(box, pyatspi.STATE_FOCUSED))
        play.type_text(user, first + second)
        released = expect.recorder.now()
        user.press("Return")
        following = play.sheet_rows(panel)[row + 1]
        words = f"{row + 2}ばん\u3000{following[0]} たす {following[1]} は"
        expect.hear_out(f"row {row + 2}", [words], released)
    scored = expect.recorder.now()
    user.click(wait_for("さいてん", lambda: play.button(sheet, "さいてん")))
    score = play.name(wait_for("the score", lambda: score_label(sheet)))
    expect.hear_out(f"the score '{score}'", [score], scored)
    log(f"sheet scored: '{score}'")
    user.click(wait_for("the sheet's 閉じる", lambda: play.button(sheet, "閉じる")))
    wait_for("the sheet to close", lambda: screen.window("テスト") is None)


def score_label(sheet):
    """The score's label once it names a score ("てんすう 15てん")."""
    for label in play.labels(sheet):
        if play.name(label).startswith("てんすう "):
            return label
    return None


def main():
    args = [a for a in sys.argv[1:] if a != "--latency"]
    if len(args) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    program_path, outdir = args
    folder = pathlib.Path(os.environ.get("XDG_RUNTIME_DIR", "/tmp")) / "voice"
    folder.mkdir(exist_ok=True)
    clips = Clips(pathlib.Path(outdir) / "voice" / "clips")
    user = play.XdotoolInput()
    try:
        recorder = Recorder(folder, log, priority=SOUND_SERVER_PRIORITY)
    except PermissionError:
        log("the sound server at ordinary priority: no real-time class without root or ulimit -r")
        recorder = Recorder(folder, log)
    expect = Expectations(recorder, clips)
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               PULSE_SERVER=recorder.server)
    program = subprocess.Popen([program_path], env=env)
    screen = play.Screen(program.pid)
    play.stop_on_sigterm(play.Fatal)
    try:
        main_window = wait_for("the main window on the accessibility bus",
                               lambda: screen.window("ふわりこ計算練習"), seconds=20)
        log("main window up")
        repeat_round(screen, user, main_window, expect)
        test_sheet(screen, user, main_window, expect)
        time.sleep(0.5)
        expect.judge(latency="--latency" in sys.argv)
        play.close_program(screen, user, main_window, program)
        log("PASS")
        return 0
    except Exception as error:
        play.report_failure(error, user, outdir, screen)
        # The recording and what was expected where, for a look at what went wrong.
        shutil.copyfile(recorder.path, pathlib.Path(outdir) / "voice-recording.raw")
        with open(pathlib.Path(outdir) / "voice-expected.txt", "w", encoding="utf-8") as marks:
            for what, phrases, at, _ in expect.heard:
                marks.write(f"{at}\t{what}\t{'|'.join(phrases)}\n")
            for what, start, end in expect.silent:
                marks.write(f"{start}-{end}\t{what}\n")
        log(f"the recording: {outdir}/voice-recording.raw (16 kHz mono s16le), the marks in "
            f"{outdir}/voice-expected.txt")
        return 1
    finally:
        if program.poll() is None:
            program.kill()
            program.wait(timeout=5)
        recorder.stop()


if __name__ == "__main__":
    sys.exit(main())
