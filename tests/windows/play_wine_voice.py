# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Hears the Windows program under Wine: a PulseAudio server of the play's own with a null sink
(tests/lib/heard.py's recorder), its monitor recorded while the program plays a repeat round at the
easiest level and a test sheet in a real window, each utterance compared with the clips the build
embedded.

usage: play_wine_voice.py PROGRAM.exe OUTPUT_DIR   (tests/e2e/run.sh sets up the display first)

Windows' accessibility is not reachable from Wine, so no assistive tool listens and the voice is
on from the start, and the play reads no numbers from the screen: it learns each problem from what
it hears. After each new problem it matches the recording against every sum of the level (the
opening against the start text followed by each sum) and types the sum of the one that matches
best, keys held as a child holds them; the program must take that answer, so the voice must have
said the problem on the screen. Every utterance must correlate at least MIN_CORRELATION with its
clip, its sound as long as the clip's within LENGTH_TOLERANCE (both in tests/lib/heard.py). The
switch (bottom-right corner) is clicked off for two problems, which must be silent (they are answered
by trying the sums in turn), and on again; the rank text at the end must match one of the ten. The
sheet then opens by its start button: its start text and first row, the second to fourth rows as
Enter reaches them, each of the first three answered with the sum heard, and after "さいてん" the
score, which must be the 15 points of those three right answers.

The sound path under Wine. Wine's PlaySound plays a WAV through winmm, which keeps 100 ms in its
audio client; Wine's PulseAudio driver passes that on to the server from a timer thread each
period, after a round trip to the server every time, and advances its own clock by one period a
turn however late the turn comes. The server therefore holds at most about 65 ms of the sound
(with PULSE_LATENCY_MSEC=100; 3 periods without it), and a late turn, or a late answer from the
server's main thread (which reads the sound from its socket), takes some of it away; when it runs
dry the driver fills the gap with silence: a clip heard 50 to 260 ms longer, its correlation
below 0.9. On a machine loaded by other work that happened in most runs, at ordinary priority, with
Wine at a nice value of -10, and with Wine alone in the real-time class (the server's main thread
then answered up to 55 ms late). On Windows these parts run above ordinary work: the threads of
Wine's driver and PlaySound's own ask for THREAD_PRIORITY_TIME_CRITICAL (which Wine 8 records but
does not pass on to Linux), and the system's sound engine runs at a real-time priority. The play
gives them that place: Wine (with it the wineserver and every thread of the program) and the
play's sound server start in Linux's round-robin real-time class at its lowest priority
(PRIORITY), above every ordinary process, and Wine's PulseAudio client gets 100 ms of latency.
None of it touches how the program plays: it still hands each clip over once, from its window's
thread, and a clip dropped, cut, started broken or not the problem shown, or sound with the
switch off, is still heard. The real-time class needs root or a real-time limit (ulimit -r) of at
least PRIORITY; without it the play fails at once and says so.

The play itself, the X server and xdotool stay ordinary processes, which a loaded machine holds
up. So the play marks where the recording stands before the key or click that brings an
utterance, never after it, and matches each candidate from the first sound after the mark
(tests/lib/heard.py's identify_at and judge_at), however late the program began; the bounds on
that wait only end it when no sound comes.
"""

import os
import pathlib
import resource
import re
import shutil
import subprocess
import sys
import time

import pixelplay
import play_wine
import heard as audio
from ranks import RANK_TEXTS
from pixelplay import Failure, log

RATE = audio.RATE
PRIORITY = 1  # in the round-robin real-time class: the lowest, above every ordinary process
LIMIT = 4  # the easiest level's operands: 1 to 4
START = "くりかえし練習をはじめます"
SHEET_START = "テストをはじめます"
SWITCHED_OFF = (6, 7)  # problems (from 0) that come while the switch is off
# The speaker switch's centre: 16 pixels from the right and bottom edges, 32 pixels square.
SWITCH = (pixelplay.ROUND[1] - 32, pixelplay.ROUND[2] - 32)
SHEET_ROWS_HEARD = 4  # rows 1 to 4; the first three are answered
LISTEN = 0.8  # seconds a child listens after the end of a clip before answering
# Samples from a key's release within which its utterance must have started, and from the key or
# click that opens a window: bounds for a sound that never comes, far above what a loaded machine
# takes (the play reports the delays it measured).
FIRST_SOUND = 5 * RATE
OPENING = 10 * RATE


def sums():
    return [(a, b) for a in range(1, LIMIT + 1) for b in range(1, LIMIT + 1)]


def problem_words(a, b):
    return f"{a} たす {b} は"


def row_words(row, a, b):
    return f"{row}ばん\u3000{problem_words(a, b)}"


def sum_of(words):
    """The sum of the problem that `words` end with ("3 たす 4 は", "2ばん　3 たす 4 は")."""
    a, b = re.search(r"(\d+) たす (\d+) は$", words).groups()
    return int(a) + int(b)


class Heard:
    """What the play heard, and what it must still judge once the recording is complete."""

    def __init__(self, recorder, clips):
        self.recorder = recorder
        self.clips = clips
        self.utterances = []  # (what, mark, first sound, candidates, timed)
        self.silent = []  # (what, from, to)

    def listen(self, what, mark, candidates, timed=False, within=FIRST_SOUND):
        """Waits for the first sound from `mark` on (taken before the key or click that brings
        the utterance) and until the longest of `candidates` (lists of phrases) said from there
        has been heard out, and returns the one that matches the recording best from that first
        sound; the judging comes at the end. The sound must come within `within` samples of the
        mark, a bound only for a sound that never comes: under load the program's window work
        before it (Wine's round trips to the X server, which runs as an ordinary process) takes
        a while, and how long is measured, not judged."""
        longest = max(self.clips.audio(c).size for c in candidates)

        # The recording runs with the sink's clock, which may lag the wall clock under load.
        def sound_or_past_bound():
            return (audio.first_sound(self.recorder.samples(mark)) is not None
                    or self.recorder.now() > mark + within)

        pixelplay.wait_until(f"{what}: a sound, or the recording past the bound",
                             sound_or_past_bound, seconds=within / RATE + 30)
        first = audio.first_sound(self.recorder.samples(mark))
        if first is None or first > within:
            raise Failure(f"{what}: nothing heard within {within / RATE:.0f} s of the mark")
        first += mark
        pixelplay.wait_until(f"{what}: the recording to reach the end of the longest clip",
                             lambda: self.recorder.now() >= first + longest + LISTEN * RATE,
                             seconds=longest / RATE + 30)
        ncc, candidate, _ = self.identify(self.recorder.samples(), first, candidates)
        log(f"{what}: heard {' / '.join(candidate)} (correlation {ncc:.3f})")
        self.utterances.append((what, mark, first, candidates, timed))
        return candidate

    def identify(self, recording, first, candidates):
        """The candidate that matches the recording best from the sound starting at `first`:
        (ncc, candidate, offset)."""
        index, ncc, offset = audio.identify_at(
            recording, [self.clips.audio(c) for c in candidates], first)
        return ncc, candidates[index], offset

    def judge(self):
        recording = self.recorder.samples()
        problems, delays = [], []
        for what, mark, first, candidates, timed in self.utterances:
            index, ncc, found_length, expected_length, fault = audio.judge_at(
                recording, [self.clips.audio(c) for c in candidates], first)
            delay = (first - mark) / RATE
            if timed:
                delays.append(delay)
            log(f"{what}: {' / '.join(candidates[index])}, correlation {ncc:.3f}, sound "
                f"{found_length:.3f} s for the clip's {expected_length:.3f} s, first sound "
                f"{delay * 1000:.0f} ms after the mark")
            if fault:
                problems.append(f"{what}: {fault}")
        for what, start, end in self.silent:
            stretch = recording[start:end]
            peak = float(abs(stretch).max()) if stretch.size else 0.0
            log(f"{what}: peak {peak:.0f} over {stretch.size / RATE:.1f} s")
            if stretch.size < RATE:
                problems.append(f"{what}: only {stretch.size / RATE:.1f} s recorded")
            if peak > audio.SOUND:
                problems.append(f"{what}: sound (peak {peak:.0f}) where there must be silence")
        if delays:
            delays.sort()
            log(f"first sound after the key's press: median {delays[len(delays) // 2] * 1000:.0f}"
                f" ms, range {delays[0] * 1000:.0f}-{delays[-1] * 1000:.0f} ms over "
                f"{len(delays)} utterances")
        if problems:
            raise Failure("; ".join(problems))


def type_answer(screen, recorder, value):
    """Types `value`, its last key held and released as a child does; returns where the
    recording stood just before that key went down. The answer box checks the answer at that
    key's release and the next problem is said from then, while the play, an ordinary process
    that starts xdotool for each key, may come back from the release later than the voice
    began: a mark taken after it could fall inside the sound."""
    text = str(value)
    screen.type(text[:-1])
    mark = recorder.now()
    subprocess.run(["xdotool", "keydown", text[-1]], check=True, timeout=10)
    time.sleep(play_wine.KEY_HOLD)
    subprocess.run(["xdotool", "keyup", text[-1]], check=True, timeout=10)
    return mark


class Round:
    """The repeat window's answer box and progress bar as the pixels show them."""

    def __init__(self, screen, window):
        self.screen = screen
        self.window = window
        self.empty_box = screen.grab(window, pixelplay.ROUND_BOX)
        self.awards_before = screen.grab(window, pixelplay.ROUND_AWARDS)
        self.fill = self.bar()

    def bar(self):
        return pixelplay.count(self.screen.grab(self.window, pixelplay.ROUND_BAR),
                               pixelplay.is_blue_fill)

    def taken(self, last):
        """Whether the answer just typed was taken: the bar moves on (the tenth answer shows the
        award pictures instead). False once the answer stays in the box."""
        started = time.monotonic()
        while time.monotonic() - started < 1.5:
            now = self.bar()
            if now > self.fill or (last and self.screen.grab(
                    self.window, pixelplay.ROUND_AWARDS) != self.awards_before):
                self.fill = now
                return True
            if (time.monotonic() - started > 0.4 and
                    self.screen.grab(self.window, pixelplay.ROUND_BOX) != self.empty_box):
                return False
            time.sleep(play_wine.POLL)
        return False

    def clear(self, text):
        for _ in text:
            self.screen.key("BackSpace")
        pixelplay.wait_until("the wrong answer to go", lambda: self.screen.grab(
            self.window, pixelplay.ROUND_BOX) == self.empty_box)


def repeat_round(screen, recorder, heard):
    opened = recorder.now()
    screen.key("Return")
    window = screen.wait_window(pixelplay.ROUND[0])
    time.sleep(0.5)
    round_ = Round(screen, window)
    candidates = [[START, problem_words(a, b)] for a, b in sums()]
    problem = heard.listen("the opening", opened, candidates, within=OPENING)[-1]
    for k in range(10):
        if k == SWITCHED_OFF[0] - 1 or k == SWITCHED_OFF[-1]:
            screen.click(window, SWITCH)
            log(f"speaker switch clicked before answer {k + 1}")
        last = k == 9
        if problem is not None:
            mark = type_answer(screen, recorder, sum_of(problem))
            if not round_.taken(last):
                raise Failure(f"answer {k + 1}: {sum_of(problem)}, the sum of the problem heard "
                              f"('{problem}'), was not taken")
        else:
            for answer in range(2, 2 * LIMIT + 1):
                mark = type_answer(screen, recorder, answer)
                if round_.taken(last):
                    break
                round_.clear(str(answer))
            else:
                raise Failure(f"no answer was taken for problem {k + 1}")
        log(f"answer {k + 1} taken")
        if last:
            break
        if k + 1 in SWITCHED_OFF:
            time.sleep(2.5)
            heard.silent.append((f"problem {k + 2} with the switch off", mark, recorder.now()))
            problem = None
            continue
        problem = heard.listen(f"problem {k + 2}", mark,
                               [[problem_words(a, b)] for a, b in sums()], timed=True)[-1]
    heard.listen("the rank", mark, [[r] for r in RANK_TEXTS], timed=True)
    screen.click(window, pixelplay.ROUND_CLOSE)
    screen.wait_window(pixelplay.ROUND[0], present=False)


def test_sheet(screen, recorder, heard, main):
    opened = recorder.now()
    screen.click(main, pixelplay.TEST_START)
    window = screen.wait_window(pixelplay.SHEET[0])
    for row in range(1, SHEET_ROWS_HEARD + 1):
        if row == 1:
            words = heard.listen("the sheet's start and row 1", opened,
                                 [[SHEET_START, row_words(1, a, b)] for a, b in sums()],
                                 within=OPENING)[-1]
        else:
            mark = recorder.now()
            screen.key("Return")
            words = heard.listen(f"row {row}", mark, [[row_words(row, a, b)] for a, b in sums()])[0]
        if not words.startswith(f"{row}ばん\u3000"):
            raise Failure(f"row {row}: heard '{words}'")
        if row < SHEET_ROWS_HEARD:
            screen.type(str(sum_of(words)))
    mark = recorder.now()
    screen.click(window, pixelplay.SHEET_SCORE_BUTTON)
    score = heard.listen("the score", mark, [[f"てんすう {n}てん"] for n in range(0, 101, 5)])[0]
    expected = f"てんすう {5 * (SHEET_ROWS_HEARD - 1)}てん"
    if score != expected:
        raise Failure(f"the score heard is '{score}', not '{expected}' for the rows answered with "
                      "the sums heard")
    screen.click(window, pixelplay.SHEET_CLOSE)
    screen.wait_window(pixelplay.SHEET[0], present=False)


def play(program, outdir, env):
    clips = audio.Clips(pathlib.Path(outdir) / "voice" / "clips")
    folder = pathlib.Path(os.environ.get("XDG_RUNTIME_DIR", "/tmp")) / "voice"
    folder.mkdir(exist_ok=True)
    try:
        recorder = audio.Recorder(folder, log=log, priority=PRIORITY)
    except PermissionError as error:
        raise Failure(f"the sound server cannot be put in the real-time class ({error}): the play "
                      f"needs root or 'ulimit -r {PRIORITY}'")
    heard = Heard(recorder, clips)
    env = dict(env, PULSE_SERVER=recorder.server, PULSE_LATENCY_MSEC="100")
    # The wineserver that Wine starts, and every process and thread of Wine, take the priority
    # from here.
    process = subprocess.Popen(["wine", program], env=env, preexec_fn=lambda: (
        os.sched_setscheduler(0, os.SCHED_RR, os.sched_param(PRIORITY))))
    try:
        screen = play_wine.Screen()
        main = screen.wait_window(pixelplay.MAIN[0], seconds=60)
        time.sleep(1.0)
        repeat_round(screen, recorder, heard)
        test_sheet(screen, recorder, heard, main)
        # Judged with the program still up, so that a failure's screenshot shows it.
        heard.judge()
        play_wine.end_by_alt_c(screen, main, process)
        log("PASS")
    except Failure:
        # The recording and the marks, for a look at what went wrong.
        shutil.copyfile(recorder.path, pathlib.Path(outdir) / "voice-recording.raw")
        with open(pathlib.Path(outdir) / "voice-expected.txt", "w", encoding="utf-8") as marks:
            for what, mark, first, *_ in heard.utterances:
                marks.write(f"{mark}\t{what} (first sound at {first})\n")
            for what, start, end in heard.silent:
                marks.write(f"{start}-{end}\t{what}\n")
        log(f"the recording: {outdir}/voice-recording.raw (16 kHz mono s16le), the marks in "
            f"{outdir}/voice-expected.txt")
        raise
    finally:
        if process.poll() is None:
            process.kill()
        recorder.stop()


# What the test runner counts as skipped (SKIP_RETURN_CODE in tests/CMakeLists.txt).
SKIPPED = 77


if __name__ == "__main__":
    # Without the real-time class the play would fail on underruns that a Windows machine does not
    # have: an account that may not use it is told so, and the play does not run.
    if os.geteuid() != 0 and resource.getrlimit(resource.RLIMIT_RTPRIO)[0] < PRIORITY:
        print(f"skipped: the play needs root or 'ulimit -r {PRIORITY}' for the real-time class",
              file=sys.stderr)
        sys.exit(SKIPPED)
    sys.exit(play_wine.run(play, __doc__))
