# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Plays the program with the Orca screen reader listening, as a child who cannot see the screen
does, and checks what Orca decides to speak at each step against what the child must hear.

usage: run.sh PROGRAM OUTPUT_DIR orca.py      (run.sh sets up the display and the buses first)

Orca runs with fresh preferences and no speech server: it decides what to speak as it does for a
listener and writes it into its debug file, one "SPEECH OUTPUT: '...'" line per utterance, without
handing it on. The file is given as a pseudo-terminal, which Python writes line by line, where a
plain file would hold the lines back in a block buffer.

Orca takes its commands (flat review here) through the program: Qt asks the accessibility registry,
and through it Orca, whether each key is Orca's, and waits 100 ms for the answer before it gives
the key to the focused widget (QSpiApplication::keyEventError ... NoReply on its standard error).
Orca answers from its one main loop, so a key sent while it is still busy does not wait for it
there: each flat-review key is sent only when Orca's debug output shows it idle (every block it
opened, "vvvvv ... vvvvv", closed again, and the previous key's release taken). A speech server
would put a call to it (interrupting what is being spoken) into every answer, which a loaded
machine makes longer than Qt waits; hence none. When a flat-review key still reaches the answer
box, the failure names Orca's missed key query if Qt reported one during the flat review, and the
program otherwise.

The play: the repeat practice opened with Enter, one non-number answer, ten right answers and the
rank; the combination practice reached by Tab, ten right answers and the rank; the test sheet
reached by Tab, three right answers and a wrong one with Enter between the boxes, "さいてん"
found by Orca's flat review and clicked through it, the score, and the rows' results when Tab
reaches their boxes. Each step must make Orca speak its texts, each once. The problem numbers are
read from the labels through AT-SPI, not from what Orca says. At the end a table of every step
and what Orca spoke in it is printed.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import threading
import time
import tty

import pyatspi

import play  # (the shared reading and typing helpers)
from play import Failure, log, wait_for

USER = play.XdotoolInput()


def press(*keys):
    USER.press(*keys)

PLAY_SECONDS = 170
SPEECH_SECONDS = 10.0  # how long Orca may take to speak after a step
# Loaded by Orca from its preferences folder after its settings: no speech server.
ORCA_CUSTOMIZATIONS = """\
from orca import settings
settings.speechServerFactory = None
"""
KEY_QUERY_MISSED = "QSpiApplication::keyEventError"


class OrcaLog:
    """What Orca has decided to speak so far, read from its debug output as it is written."""

    SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)'\s*[\[{]")
    OPENS = "vvvvv "
    CLOSES = "^^^^^ "

    def __init__(self):
        self.master, slave = os.openpty()
        tty.setraw(slave)
        self.path = os.ttyname(slave)
        self._slave = slave
        self._lines = []
        self._depth = 0  # blocks of work opened and not closed yet
        self._lock = threading.Lock()
        threading.Thread(target=self._drain, daemon=True).start()

    def _drain(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                return
            if not chunk:
                return
            pending += chunk
            *complete, pending = pending.split(b"\n")
            lines = [line.decode("utf-8", "replace").rstrip("\r") for line in complete]
            with self._lock:
                self._lines.extend(lines)
                self._depth += sum(line.startswith(self.OPENS) for line in lines) - sum(
                    line.startswith(self.CLOSES) for line in lines)

    def tail(self, count):
        """The last lines of Orca's debug output, for a failure report."""
        with self._lock:
            return self._lines[-count:]

    def mark(self):
        with self._lock:
            return len(self._lines)

    def spoken(self, start=0, end=None):
        """The utterances between two marks."""
        with self._lock:
            lines = self._lines[start:end]
        return [m.group(1) for m in map(self.SPEECH.search, lines) if m]

    def caches_cleared(self, start):
        """Whether Orca has dropped what it generated of objects since the mark. Orca 48 keeps each
        object's description for up to 2 s and clears all of it at once (its debug output says
        so); an object reached before that is read with the description it had before. Older
        versions keep nothing and say nothing of it."""
        with self._lock:
            return any("GENERATOR: Clearing cache." in line for line in self._lines[start:])

    def lost_to_replaced_interface(self, start):
        """Whether, since the mark, Orca threw away what it had generated for a new focus because
        the previous focus (an answer box's interface, replaced for the new problem) was gone
        when it compared their parents: its debug output then says "ZOMBIE" and, within the same
        event, an AT-SPI error. Orca 43 does this when it runs behind the program; the program
        has no say in it."""
        with self._lock:
            lines = self._lines[start:]
        zombie = False
        for line in lines:
            if line.startswith(self.CLOSES):
                zombie = False
            elif "ZOMBIE:" in line:
                zombie = True
            elif zombie and "atspi_error:" in line:
                return True
        return False

    def idle(self, start=None):
        """Whether Orca has closed every block of work it opened (an event, a key, the command a
        key runs) and, given a mark taken before a key was pressed, has taken a key's release
        since (one key is pressed at a time)."""
        with self._lock:
            if self._depth:
                return False
            return start is None or any(
                line.startswith(self.OPENS) and "RELEASED" in line for line in self._lines[start:])


class Orca:
    def __init__(self, work):
        prefs = os.path.join(work, "orca-prefs")
        os.makedirs(prefs)
        with open(os.path.join(prefs, "orca-customizations.py"), "w") as customizations:
            customizations.write(ORCA_CUSTOMIZATIONS)
        self.log = OrcaLog()
        # Orca is a Python program of its own: the plays' module path (tests/e2e/run.sh) is not
        # for it, and with it Orca stops before it speaks.
        env = {name: value for name, value in os.environ.items() if name != "PYTHONPATH"}
        self.process = subprocess.Popen(
            ["orca", "--user-prefs", prefs, "--debug-file", self.log.path], env=env,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def stop(self):
        # Orca ignores SIGTERM.
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait(timeout=5)


class ProgramErrors:
    """The program's standard error, passed on to ours, with what Qt says when a key query to the
    screen reader went unanswered."""

    def __init__(self, stream):
        self._lines = []
        self._lock = threading.Lock()
        threading.Thread(target=self._drain, args=(stream,), daemon=True).start()

    def _drain(self, stream):
        for raw in stream:
            line = raw.decode("utf-8", "replace")
            sys.stdout.write(line)
            sys.stdout.flush()
            with self._lock:
                self._lines.append(line)

    def mark(self):
        with self._lock:
            return len(self._lines)

    def missed_key_queries(self, start=0):
        with self._lock:
            return sum(KEY_QUERY_MISSED in line for line in self._lines[start:])


class Steps:
    """The play's steps, each with the texts Orca must speak in it exactly once."""

    def __init__(self, orca_log):
        self.log = orca_log
        self.done = []  # (step, start mark, end mark, expected texts)
        self.current = None

    def step(self, title, action, *expected, seconds=SPEECH_SECONDS):
        """Does the action, then waits until Orca has spoken every expected text (as one whole
        utterance each, see says()) in the step."""
        self.finish()
        start = self.log.mark()
        action()
        self.current = (title, start, list(expected))
        wait_for(f"Orca to speak {expected} for '{title}'",
                 lambda: all(any(says(u, e) for u in self.log.spoken(start)) for e in expected),
                 seconds=seconds)

    def expect(self, text, seconds=SPEECH_SECONDS):
        """One more text for the current step, known only after its action (a new problem)."""
        title, start, expected = self.current
        expected.append(text)
        try:
            wait_for(f"Orca to speak '{text}' for '{title}'",
                     lambda: any(says(u, text) for u in self.log.spoken(start)), seconds=seconds)
        except Failure as failure:
            if self.log.lost_to_replaced_interface(start):
                raise Failure(f"{failure}: Orca dropped the utterance, as its debug output shows "
                              "(ZOMBIE, then an AT-SPI error): it compared the new focus with "
                              "the answer box's replaced interface after the program had "
                              "removed it") from None
            raise

    def finish(self):
        if self.current is not None:
            title, start, expected = self.current
            self.done.append((title, start, self.log.mark(), expected))
            self.current = None

    def check_once(self):
        faults = []
        for title, start, end, expected in self.done:
            said = self.log.spoken(start, end)
            for text in expected:
                count = sum(says(u, text) for u in said)
                if count != 1:
                    faults.append(f"'{title}': '{text}' spoken {count} times in {said}")
        if faults:
            raise Failure("\n".join(faults))

    def table(self):
        rows = ["| step | what Orca speaks |", "|---|---|"]
        for title, start, end, _ in self.done:
            said = [u for u in self.log.spoken(start, end) if not is_key_echo(u)]
            rows.append(f"| {title} | " + " / ".join(f"\"{u}\"" for u in said) + " |")
        return "\n".join(rows)


# The words a screen reader adds after a control's own text to say what kind of control it is;
# they vary between Orca's versions ("push button" in 43, "button" in 48; 48 says no "label").
ROLE_WORDS = ("push button", "button", "text", "label")
# And the words it says before the text of some: an alert's.
ROLE_PREFIXES = ("alert",)


def says(utterance, text):
    """Whether the utterance is the program's text: the whole of it, give or take a role word that
    Orca adds after it (or before it), Orca's closing full stop and the blanks (ideographic ones too) around it."""
    def plain(t):
        return t.strip().removesuffix(".").strip()
    said = plain(utterance)
    if said == plain(text):
        return True
    return (any(said == plain(text) + " " + role for role in ROLE_WORDS) or
            any(said == role + " " + plain(text) for role in ROLE_PREFIXES))


def is_key_echo(utterance):
    """Orca's echo of a typed key: the key's name and a space."""
    return utterance.endswith(" ") and len(utterance.split()) == 1


def focused_text(screen, window):
    node = screen.focused(window)
    return node if play.role(node) == pyatspi.ROLE_TEXT else None


def shown_numbers(panel, count):
    return wait_for(f"{count} numbers in the problem", lambda: (
        lambda n: n if len(n) == count else None)(play.number_labels(panel)))


def play_practice(screen, steps, window, open_keys, kind):
    """Opens a practice with the keys, answers ten problems and returns at the rank text."""
    count = 2
    name = (lambda n: f"{n[0]} たす {n[1]} は") if kind == "repeat" else (
        lambda n: f"{n[0]} と いくつ で {n[1]}")
    answer = (lambda n: n[0] + n[1]) if kind == "repeat" else (lambda n: n[1] - n[0])

    def open_practice():
        for key in open_keys:
            press(key)

    # The numbers are known only once the window shows them: the step's texts come in two parts.
    steps.step(f"{kind}: practice opens", open_practice, "れんしゅう")
    practice = wait_for("the practice window", lambda: screen.window("れんしゅう"))
    panel = wait_for("the problem panel", lambda: play.find(practice, pyatspi.ROLE_PANEL, "もんだい"))
    wait_for("the answer box to have the focus", lambda: focused_text(screen, practice))
    numbers = shown_numbers(panel, count)
    steps.expect(name(numbers))

    if kind == "repeat":
        # A non-number answer: the error box is read out; Enter closes it, the box is emptied.
        steps.step(f"{kind}: non-number answer 'a'", lambda: press("a"),
                   "'a' は整数ではありません.")
        steps.step(f"{kind}: error box closed with Enter", lambda: press("Return"),
                   name(numbers))
        steps.step(f"{kind}: the 'a' erased", lambda: press("BackSpace"))

    bar = play.find(practice, pyatspi.ROLE_PROGRESS_BAR, "すすみぐあい")
    for answered in range(1, 11):
        typed = answer(numbers)
        if answered < 10:
            # The next problem is known once the bar has moved.
            def type_and_read(typed=typed, answered=answered):
                play.type_text(USER, typed)
                wait_for(f"the progress bar to reach {answered}",
                         lambda: bar.queryValue().currentValue >= answered)
            steps.step(f"{kind}: right answer {answered} ({typed})", type_and_read)
            numbers = shown_numbers(panel, count)
            steps.expect(name(numbers))
        else:
            steps.step(f"{kind}: tenth answer ({typed})", lambda: play.type_text(USER, typed))
            title = wait_for("the rank text", lambda: (
                lambda t: t if not play.showing(panel) else None)(
                    play.name(practice.getChildAtIndex(0))))
            steps.expect(title)
    return practice


def click(node):
    """A click at the node's centre. play.click waits for the pointer to move, which it does not
    when it is already there (the practice's 閉じる is at the same place in both rounds)."""
    x, y = play.centre(node)
    USER._xdotool("mousemove", str(x), str(y))
    time.sleep(0.1)
    USER._xdotool("mousedown", "1")
    time.sleep(play.KEY_HOLD)
    USER._xdotool("mouseup", "1")


def close_by_click(screen, steps, window, title, expected):
    steps.step(title, lambda: click(wait_for("閉じる", lambda: play.button(window, "閉じる"))),
               *expected)


class OrcaKeys:
    """Orca's commands: each key sent once Orca is idle, after the previous one's release."""

    def __init__(self, orca_log, errors):
        self.log = orca_log
        self.errors = errors
        self.last = None  # (key, Orca's mark before it)

    def press(self, key):
        previous, start = self.last if self.last is not None else ("the last step", None)
        wait_for(f"Orca to be idle after {previous}", lambda: self.log.idle(start),
                 seconds=SPEECH_SECONDS)
        self.last = (key, self.log.mark())
        press(key)


def flat_review_to(steps, keys, text, lines=25):
    """Orca's flat review from the focus, line by line downwards, until the line is the text."""
    key = "KP_Up"  # the current line; then KP_Page_Up, the next one (the keypad's 8 and 9)
    for _ in range(lines):
        start = steps.log.mark()
        keys.press(key)
        line = wait_for("Orca to read a line in flat review", lambda: next(
            (u for u in reversed(steps.log.spoken(start)) if not is_key_echo(u)), None),
            seconds=3)
        if line == text:
            return
        key = "KP_Page_Up"
    raise Failure(f"flat review did not reach '{text}' in {lines} lines")


def play_sheet(screen, steps, main, keys):
    steps.step("test: sheet opens (Tab, Enter)", lambda: (press("Tab"), press("Return")), "テスト")
    sheet = wait_for("the test sheet window", lambda: screen.window("テスト"))
    panel = wait_for("the sheet", lambda: play.find(sheet, pyatspi.ROLE_PANEL, "テストの もんだい"))
    rows = play.sheet_rows(panel)
    row_name = lambda n: f"{n}ばん　{rows[n - 1][0]} たす {rows[n - 1][1]} は"
    steps.expect(row_name(1))

    answers = [a + b for a, b, _ in rows[:3]] + [rows[3][0] + rows[3][1] + 1]
    for row, typed in enumerate(answers, start=1):
        def type_and_enter(typed=typed):
            play.type_text(USER, typed)
            press("Return")
        steps.step(f"test: row {row} answered {typed}, Enter", type_and_enter, row_name(row + 1))

    # "さいてん" takes no keyboard focus: flat review finds it and clicks it.
    errors = keys.errors.mark()
    steps.step("test: flat review to さいてん", lambda: flat_review_to(steps, keys, "さいてん"),
               "さいてん")
    steps.step("test: flat review click on さいてん", lambda: keys.press("KP_Divide"),
               "てんすう 15てん")
    box5 = rows[4][2]
    typed = box5.queryText().getText(0, -1)
    if typed != "":
        # Qt's warning names no key; any since the flat review began may be one of its keys'.
        missed = keys.errors.missed_key_queries(errors)
        if missed:
            raise Failure(f"Orca missed Qt's key query: {missed} time(s) during the flat review "
                          "Qt waited 100 ms for Orca's answer in vain (QSpiApplication::"
                          f"keyEventError) and gave the key to the program, and the answer box "
                          f"that had the focus holds {typed!r}; Orca, not the program, was late")
        raise Failure(f"the flat review keys typed {typed!r} into the answer box that had the "
                      "focus, although Qt had every answer from Orca in time")
    # The rows' results, heard as Tab reaches each box. A Qt that announces the score leaves the
    # focus in the fifth box, where Shift+Tab goes back up the rows; one that cannot has put it on
    # the score, from which Tab goes on to the first row.
    # Each row's result is a description that scoring has just set: the rows are reached once
    # Orca has dropped the descriptions it kept from before (or at once where it keeps none).
    results = ["せいかい", "せいかい", "せいかい", "まちがい"]
    scored = steps.log.mark()
    deadline = time.monotonic() + 3.0
    while not steps.log.caches_cleared(scored) and time.monotonic() < deadline:
        time.sleep(0.05)
    focus = screen.focused(sheet)
    if focus is not None and play.name(focus) == play.name(box5):
        for row in (4, 3, 2, 1):
            steps.step(f"test: Shift+Tab to row {row}", lambda: press("shift", "Tab"),
                       row_name(row), results[row - 1])
    else:
        for row in (1, 2, 3, 4):
            steps.step(f"test: Tab to row {row}", lambda: press("Tab"), row_name(row),
                       results[row - 1])
    close_by_click(screen, steps, sheet, "test: 閉じる clicked", ["スタート(S)"])


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    program_path, outdir = sys.argv[1], sys.argv[2]
    missing = [tool for tool in ("orca",) if shutil.which(tool) is None]
    if missing:
        log(f"FAIL: missing {' '.join(missing)} (./dev.sh test installs them)")
        return 1
    work = os.environ["XDG_RUNTIME_DIR"]
    orca = Orca(work)
    steps = Steps(orca.log)
    program = None
    screen = None
    keys = None

    def out_of_time(signum, frame):
        raise Failure(f"the play took longer than {PLAY_SECONDS} s")

    signal.signal(signal.SIGALRM, out_of_time)
    signal.alarm(PLAY_SECONDS)
    play.stop_on_sigterm(Failure)
    try:
        wait_for("Orca to start", lambda: "Screen reader on." in orca.log.spoken(), seconds=30)
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")

        def start():
            nonlocal program, screen, keys
            program = subprocess.Popen([program_path], env=env, stderr=subprocess.PIPE)
            keys = OrcaKeys(orca.log, ProgramErrors(program.stderr))
            screen = play.Screen(program.pid)

        steps.step("program starts", start, "ふわりこ計算練習", "スタート(S)",
                   "くりかえし練習をはじめます", seconds=30)
        main_window = wait_for("the main window", lambda: screen.window("ふわりこ計算練習"))

        practice = play_practice(screen, steps, main_window, ["Return"], "repeat")
        close_by_click(screen, steps, practice, "repeat: 閉じる clicked",
                       ["スタート(S)"])
        # StartButton, rgNani, BitBtn1, rgRensyu, BitBtn2.
        practice = play_practice(screen, steps, main_window, ["Tab"] * 4 + ["Return"],
                                 "combination")
        close_by_click(screen, steps, practice, "combination: 閉じる clicked",
                       ["くみあわせ基本練習をはじめます"])
        play_sheet(screen, steps, main_window, keys)
        time.sleep(1.0)  # anything said twice at the last step is said by now
        steps.finish()
        steps.check_once()
        signal.alarm(0)
        log("what Orca spoke, step by step (typed keys left out):\n" + steps.table())
        press("alt", "c")
        program.wait(timeout=5)
        log("PASS")
        return 0
    except Exception as error:
        signal.alarm(0)
        signal.signal(signal.SIGTERM, signal.SIG_IGN)
        steps.finish()

        def orca_record():
            log("what Orca spoke, step by step:\n" + steps.table())
            log("the end of Orca's debug output:\n" + "\n".join(
                line for line in orca.log.tail(400) if "GENERATION TIME" not in line))

        play.report_failure(error, USER, outdir, screen, orca_record)
        return 1
    finally:
        if program is not None and program.poll() is None:
            program.kill()
            program.wait(timeout=5)
        orca.stop()


if __name__ == "__main__":
    sys.exit(main())
