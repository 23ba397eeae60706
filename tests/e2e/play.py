# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Plays the program as a child does, in a real X server: reads the windows through AT-SPI (what a
screen reader reads) and presses keys and the mouse through xdotool (what the X server delivers).
The play itself takes its keys and clicks from an input object, so that play_wayland.py runs the
same play on a Wayland compositor.

usage: play.py PROGRAM OUTPUT_DIR      (run.sh sets up the display and the buses first)

The play: the repeat practice opened with Enter on the main window; a letter typed, its error box
left with Enter (it must not come back, and the focus must be back in the answer box), the letter
deleted; ten right answers typed from the numbers the labels show, the rank text and its award
pictures; "閉じる" clicked; the test sheet
opened by its start button, three right answers and a wrong one typed with Enter between the boxes,
"さいてん" clicked, the score and the marks of the right rows; "閉じる" clicked; Alt+C on the main
window, after which the program must exit with status 0.

Every wait has a deadline and the whole play has one too; SIGTERM, which run.sh sends when the
session's time bound comes near, ends it as a failure. On a failure it saves a screenshot of the
screen as OUTPUT_DIR/e2e-failure.png and prints what it saw (the program's accessibility tree, read
for at most DUMP_SECONDS, since a program that hangs answers no call).
"""

import os
import re
import signal
import subprocess
import sys
import time

import pyatspi
from gi.repository import Atspi
from Xlib import X, display as xdisplay

from ranks import RANK_TEXTS

PLAY_SECONDS = 80
DUMP_SECONDS = 10
KEY_HOLD = 0.12  # a person's key press lasts about this long
POLL = 0.05

REPEAT_TITLE = "　　くりかえし練習"
ANIMALS = ["うさぎ", "ぞう", "りす", "パンダ", "ねずみ", "いぬ", "うし", "ねこ", "かめ", "かえる"]


class Failure(Exception):
    pass


class Fatal(Failure):
    """A failure that no further waiting mends: wait_for passes it on at once."""


def log(message):
    print(message, flush=True)


# --- Reading the screen -------------------------------------------------------------------------


def children(node):
    try:
        return [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:
        return []


def descendants(node):
    for child in children(node):
        if child is None:
            continue
        yield child
        yield from descendants(child)


def has_state(node, state):
    try:
        return node.getState().contains(state)
    except Exception:
        return False


def showing(node):
    return has_state(node, pyatspi.STATE_SHOWING)


def role(node):
    try:
        return node.getRole()
    except Exception:
        return None


def name(node):
    try:
        return node.name or ""
    except Exception:
        return ""


def centre(node):
    extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if extents.width <= 0 or extents.height <= 0:
        raise Failure(f"'{name(node)}' has no size on screen")
    return extents.x + extents.width // 2, extents.y + extents.height // 2


def find(node, wanted_role, wanted_name=None, description=None):
    """The first showing descendant of that role (and name, description)."""
    for child in descendants(node):
        if role(child) != wanted_role or not showing(child):
            continue
        if wanted_name is not None and name(child) != wanted_name:
            continue
        if description is not None and child.description != description:
            continue
        return child
    return None


def button(node, wanted_name=None, description=None):
    return find(node, pyatspi.ROLE_PUSH_BUTTON, wanted_name, description)


def labels(node):
    return [c for c in descendants(node) if role(c) == pyatspi.ROLE_LABEL and showing(c)]


def describe_tree(node, depth=0, out=None, deadline=None):
    out = [] if out is None else out
    if deadline is not None and time.monotonic() > deadline:
        out.append(f"{'  ' * depth}(not read: out of time)")
        return out
    try:
        states = [pyatspi.stateToString(s) for s in node.getState().getStates()
                  if s in (pyatspi.STATE_SHOWING, pyatspi.STATE_FOCUSED, pyatspi.STATE_ACTIVE)]
        out.append(f"{'  ' * depth}{node.getRoleName()} '{name(node)}' {' '.join(states)}")
    except Exception as error:
        out.append(f"{'  ' * depth}(unreadable: {error})")
        return out
    for child in children(node):
        if child is not None:
            describe_tree(child, depth + 1, out, deadline)
        if deadline is not None and time.monotonic() > deadline:
            break
    return out


class Screen:
    """The program as AT-SPI shows it."""

    def __init__(self, pid):
        self.pid = pid
        self.app = None

    def application(self):
        if self.app is None:
            desktop = pyatspi.Registry.getDesktop(0)
            for app in children(desktop):
                try:
                    if app is not None and app.get_process_id() == self.pid:
                        # Read everything afresh from the program: nothing stale from a cache.
                        app.set_cache_mask(Atspi.Cache.NONE)
                        self.app = app
                        break
                except Exception:
                    continue
        return self.app

    def window(self, window_name):
        app = self.application()
        if app is None:
            return None
        for window in children(app):
            if window is not None and name(window) == window_name and showing(window):
                return window
        return None

    def focused(self, window):
        for node in descendants(window):
            if has_state(node, pyatspi.STATE_FOCUSED):
                return node
        return None

    def dump(self, seconds=DUMP_SECONDS):
        app = self.application()
        if app is None:
            return "(no application on the bus)"
        return "\n".join(describe_tree(app, deadline=time.monotonic() + seconds))


def wait_for(what, probe, seconds=10.0):
    """Polls probe() until it returns something true; that is returned."""
    deadline = time.monotonic() + seconds
    while True:
        try:
            value = probe()
        except Fatal:
            raise
        except Exception:
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"waited {seconds:.0f} s for {what}")
        time.sleep(POLL)


# --- Acting on it -------------------------------------------------------------------------------


class XdotoolInput:
    """Keys and the mouse through xdotool, delivered by the X server as a person's would be.

    Every press of the play is a tap: the X server's auto-repeat is turned off, since a loaded
    machine may take longer than its delay (660 ms) between a key's down and its up, and the
    repeated presses then reach whatever the program shows next (the box of the next problem).
    Held keys and their repeats are the monkey's."""

    platform = "xcb"
    can_point = True

    def __init__(self):
        server = xdisplay.Display()
        server.change_keyboard_control(auto_repeat_mode=X.AutoRepeatModeOff)
        server.sync()
        server.close()

    def press(self, *keys):
        """Presses the keys together at a person's pace: down in order, held, up in reverse."""
        for key in keys:
            self._xdotool("keydown", key)
        time.sleep(KEY_HOLD)
        for key in reversed(keys):
            self._xdotool("keyup", key)
        time.sleep(0.05)

    def click(self, node):
        x, y = centre(node)
        self._xdotool("mousemove", "--sync", str(x), str(y))
        self._xdotool("mousedown", "1")
        time.sleep(KEY_HOLD)
        self._xdotool("mouseup", "1")

    def screenshot(self, path):
        subprocess.run(["import", "-window", "root", path], timeout=15, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    @staticmethod
    def _xdotool(*args):
        subprocess.run(["xdotool", *args], check=True, timeout=10)


def type_text(keyboard, text):
    for key in str(text):
        keyboard.press(key)


# --- The play -----------------------------------------------------------------------------------


def number_labels(panel):
    """The showing labels of the panel that hold a number, left to right."""
    found = []
    for label in labels(panel):
        if re.fullmatch(r"[0-9]+", name(label)):
            # Window coordinates: a Wayland client does not know where its window stands.
            x = label.queryComponent().getExtents(pyatspi.WINDOW_COORDS).x
            found.append((x, int(name(label))))
    return [value for _, value in sorted(found)]


def text_of(node):
    return node.queryText().getText(0, -1)


def error_boxes(screen):
    app = screen.application()
    return [window for window in children(app) if window is not None and showing(window)
            and role(window) in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG)]


def answer_not_a_number(screen, user, box):
    """A letter in the answer box: the error box, left with Enter, stays away (the Enter's release
    reaches the box again), the focus is back in the box, and emptying it shows nothing."""
    user.press("a")
    alert = wait_for("the error box", lambda: (lambda b: b[0] if b else None)(error_boxes(screen)))
    message = "'a' は整数ではありません."
    if not any(name(label) == message for label in labels(alert)):
        raise Failure(f"the error box does not say {message!r}: {[name(l) for l in labels(alert)]}")
    log(f"error box '{name(alert)}': {message}")
    user.press("Return")
    wait_for("the error box to leave", lambda: not error_boxes(screen))
    time.sleep(1.0)
    if error_boxes(screen):
        raise Failure("the error box came back after Enter")
    wait_for("the focus back in the answer box", lambda: has_state(box, pyatspi.STATE_FOCUSED))
    if text_of(box) != "a":
        raise Failure(f"the answer box holds {text_of(box)!r} after the error box, not 'a'")
    user.press("BackSpace")
    wait_for("the answer box to be empty", lambda: text_of(box) == "")
    time.sleep(0.5)
    if error_boxes(screen):
        raise Failure("emptying the answer box brought an error box")
    log("error box left with Enter, stayed away; focus back in the emptied answer box")


def play_repeat_round(screen, user, main, first_answer=None):
    start = wait_for("the repeat practice's start button",
                     lambda: button(main, description="くりかえし練習をはじめます"))
    wait_for("the main window to be active with the focus on that button",
             lambda: has_state(start, pyatspi.STATE_FOCUSED))
    user.press("Return")
    practice = wait_for("the practice window", lambda: screen.window("れんしゅう"))
    panel = wait_for("the problem panel", lambda: find(practice, pyatspi.ROLE_PANEL, "もんだい"))

    def focused_box():
        return wait_for("the answer box to have the focus", lambda: (
            lambda focused: focused if role(focused) == pyatspi.ROLE_TEXT else None)(
                screen.focused(practice)))

    box = focused_box()
    bar = find(practice, pyatspi.ROLE_PROGRESS_BAR, "すすみぐあい")
    if bar is None:
        raise Failure("no progress bar named すすみぐあい")
    log(f"practice window open, title '{name(find(practice, pyatspi.ROLE_LABEL))}'")
    answer_not_a_number(screen, user, box)
    if first_answer is not None:
        first_answer(screen, user, practice, box)

    for answered in range(10):
        numbers = wait_for("two numbers in the problem", lambda: (
            lambda n: n if len(n) == 2 else None)(number_labels(panel)))
        first, second = numbers
        # The box is named by the sum it answers; it must agree with the labels. Each new problem
        # gives the box a new accessible object (so that a screen reader speaks it): it is looked
        # up again.
        box = focused_box()
        if name(box) != f"{first} たす {second} は":
            raise Failure(f"labels show {first} + {second}, the box is named '{name(box)}'")
        log(f"problem {answered + 1}: {first} + {second}, typing {first + second}")
        type_text(user, first + second)
        wait_for(f"the progress bar to reach {answered + 1}",
                 lambda: bar.queryValue().currentValue >= answered + 1)

    title = wait_for("the rank text in the title", lambda: (
        lambda t: t if any(t.endswith(rank) for rank in RANK_TEXTS) or t == REPEAT_TITLE else None)(
            name(practice.getChildAtIndex(0))))
    awards = [name(image) for image in descendants(practice)
              if role(image) == pyatspi.ROLE_IMAGE and showing(image)]
    log(f"round complete: '{title}', award pictures {awards}")
    if title == REPEAT_TITLE:
        expected_awards = 0
    else:
        expected_awards = 10 - next(i for i, rank in enumerate(RANK_TEXTS) if title.endswith(rank))
    if awards != ANIMALS[:expected_awards]:
        raise Failure(f"'{title}' should show {ANIMALS[:expected_awards]}, shows {awards}")
    if showing(panel):
        raise Failure("the problem panel is still showing after the tenth answer")

    user.click(wait_for("the practice's 閉じる", lambda: button(practice, "閉じる")))
    wait_for("the practice window to close", lambda: screen.window("れんしゅう") is None)
    log("practice window closed")


def sheet_rows(panel):
    """(first, second, box) of rows 1 to 20, read in the sheet's order."""
    rows = []
    numbers = []
    for node in children(panel):
        if role(node) == pyatspi.ROLE_LABEL and re.fullmatch(r"[0-9]+", name(node)):
            numbers.append(int(name(node)))
        elif role(node) == pyatspi.ROLE_TEXT:
            if len(numbers) != 2:
                raise Failure(f"row {len(rows) + 1} shows the numbers {numbers}")
            rows.append((numbers[0], numbers[1], node))
            numbers = []
    if len(rows) != 20:
        raise Failure(f"the sheet has {len(rows)} rows")
    return rows


def tab_to(user, node, most=10):
    """Tab until the node has the focus, as a child without a mouse does."""
    for _ in range(most):
        if has_state(node, pyatspi.STATE_FOCUSED):
            return
        user.press("Tab")
        time.sleep(0.1)
    wait_for(f"'{name(node) or node.description}' to have the focus after Tab",
             lambda: has_state(node, pyatspi.STATE_FOCUSED), seconds=2)


def play_test_sheet(screen, user, main):
    start = wait_for("the test's start button",
                     lambda: button(main, description="テストをはじめます"))
    if user.can_point:
        user.click(start)
    else:
        wait_for("the main window to have the focus", lambda: screen.focused(main))
        tab_to(user, start)
        user.press("Return")
    sheet = wait_for("the test sheet window", lambda: screen.window("テスト"))
    panel = wait_for("the sheet", lambda: find(sheet, pyatspi.ROLE_PANEL, "テストの もんだい"))
    rows = sheet_rows(panel)
    log("sheet: " + ", ".join(f"{a}+{b}" for a, b, _ in rows))

    # Rows 1 to 3 right, row 4 wrong; Enter moves on to the next box.
    answers = [a + b for a, b, _ in rows[:3]] + [rows[3][0] + rows[3][1] + 1]
    for row, answer in enumerate(answers):
        box = rows[row][2]
        wait_for(f"answer box {row + 1} to have the focus",
                 lambda: has_state(box, pyatspi.STATE_FOCUSED))
        log(f"row {row + 1}: typing {answer}")
        type_text(user, answer)
        user.press("Return")
    wait_for("answer box 5 to have the focus after the last Enter",
             lambda: has_state(rows[4][2], pyatspi.STATE_FOCUSED))

    user.click(wait_for("さいてん", lambda: button(sheet, "さいてん")))
    score = wait_for("the score", lambda: find(sheet, pyatspi.ROLE_LABEL, "てんすう 15てん"))
    marks = [name(image) for image in descendants(panel)
             if role(image) == pyatspi.ROLE_IMAGE and showing(image)]
    log(f"scored: '{name(score)}', marks showing {marks}")
    if marks != ["せいかい（1ばん）", "せいかい（2ばん）", "せいかい（3ばん）"]:
        raise Failure(f"the marks of rows 1 to 3 should show, these do: {marks}")

    user.click(wait_for("the sheet's 閉じる", lambda: button(sheet, "閉じる")))
    wait_for("the test sheet to close", lambda: screen.window("テスト") is None)
    log("test sheet closed")


def close_program(screen, user, main, program):
    # Back from the sheet, the main window has the keyboard again; a person would click it if not.
    if screen.focused(main) is None:
        time.sleep(1.0)
    if screen.focused(main) is None and user.can_point:
        user.click(find(main, pyatspi.ROLE_LABEL, "ふわりこ計算練習"))
    wait_for("the main window to have the focus", lambda: screen.focused(main))
    user.press("alt", "c")
    try:
        status = program.wait(timeout=5)
    except subprocess.TimeoutExpired:
        raise Failure("the program was still running 5 s after Alt+C")
    if status != 0:
        raise Failure(f"the program exited with status {status}")
    log("program closed by Alt+C, exit status 0")


def stop_on_sigterm(error_class):
    """SIGTERM raises error_class in the play: the session's time bound has come (run.sh)."""
    def stop(signum, frame):
        signal.signal(signal.SIGTERM, signal.SIG_IGN)  # the failure report runs to its end
        raise error_class("stopped: the session's time bound is near (FUWARIKO_E2E_SECONDS)")
    signal.signal(signal.SIGTERM, stop)


def report_failure(error, user, outdir, screen, before_windows=None):
    """The failure's report: the screenshot first, while the windows are as the play left them,
    then what `before_windows` logs (a player's own record), then what the program showed."""
    signal.signal(signal.SIGTERM, signal.SIG_IGN)
    log(f"FAIL: {error}")
    shot = os.path.join(outdir, "e2e-failure.png")
    try:
        user.screenshot(shot)
        log(f"screenshot: {shot}")
    except Exception as shot_error:
        log(f"no screenshot: {shot_error}")
    if before_windows is not None:
        before_windows()
    if screen is not None:
        log("what the program showed:\n" + screen.dump())


def run(user, program_path, outdir, seconds=PLAY_SECONDS, screen=Screen, first_answer=None):
    """Starts the program on the user's platform and plays it through the user's input, reading it
    through screen(pid). first_answer, when given, is called with (screen, user, practice window,
    answer box) before the round's first answer. Returns the exit status of the play: 0 when it
    passed."""
    env = dict(os.environ, QT_QPA_PLATFORM=user.platform, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    program = subprocess.Popen([program_path], env=env)
    screen = screen(program.pid)

    def out_of_time(signum, frame):
        raise Fatal(f"the play took longer than {seconds} s")

    signal.signal(signal.SIGALRM, out_of_time)
    signal.alarm(seconds)
    stop_on_sigterm(Fatal)
    try:
        main_window = wait_for("the main window on the accessibility bus",
                               lambda: screen.window("ふわりこ計算練習"), seconds=20)
        log("main window up")
        play_repeat_round(screen, user, main_window, first_answer)
        play_test_sheet(screen, user, main_window)
        close_program(screen, user, main_window, program)
        signal.alarm(0)
        log("PASS")
        return 0
    except Exception as error:
        signal.alarm(0)
        report_failure(error, user, outdir, screen)
        return 1
    finally:
        if program.poll() is None:
            program.kill()
            program.wait(timeout=5)


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    return run(XdotoolInput(), sys.argv[1], sys.argv[2])


if __name__ == "__main__":
    sys.exit(main())
