# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Plays the program with its number pad in a real X server, as a child without a keyboard does:
every answer by clicks on the pad's keys (the X server has no touch screen to tap with; the pad
takes a finger's touch and the left mouse button alike).

usage: numberpad.py PROGRAM OUTPUT_DIR      (run.sh sets up the display and the buses first)

The program is started with --number-pad. The play: Enter on the main window opens the repeat
practice; its pad must stand on the screen outside the practice window's frame, title bar and
borders included, with keys of at least 46 pixels; it must never take the X input focus. The first
answer's last key is held down: the box shows the answer but the problem stays until the button is
let go (the screenshot number-pad.png in OUTPUT_DIR is taken then); ten answers by the pad, the
rank; "閉じる" hides the pad. The test sheet, opened by its start button, has its own pad outside
it; a click on box 3 puts the focus there, the pad types its sum, "さいてん" marks row 3. Alt+C
ends the program, which must exit with status 0.
"""

import os
import signal
import subprocess
import sys
import time

import pyatspi
from Xlib import X, display as xdisplay

from play import (Failure, Fatal, Screen, XdotoolInput, button, children, descendants, find,
                  has_state, log, name, number_labels, report_failure, sheet_rows,
                  showing, stop_on_sigterm, text_of, wait_for, KEY_HOLD, RANK_TEXTS)

PLAY_SECONDS = 80
PAD_TITLE = "すうじの キー"
SMALLEST_KEY = 46


class Desktop:
    """The program's top-level windows as the window manager lists them."""

    def __init__(self, pid):
        self.pid = pid
        self.d = xdisplay.Display()
        self.root = self.d.screen().root

    def atom(self, text):
        return self.d.intern_atom(text)

    def prop(self, window, text):
        reply = window.get_full_property(self.atom(text), X.AnyPropertyType)
        return reply.value if reply is not None else None

    def windows(self):
        found = {}
        for wid in self.prop(self.root, "_NET_CLIENT_LIST") or []:
            window = self.d.create_resource_object("window", wid)
            try:
                pids = self.prop(window, "_NET_WM_PID")
                title = self.prop(window, "_NET_WM_NAME")
                attributes = window.get_attributes()
            except Exception:
                continue
            if not pids or pids[0] != self.pid or attributes.map_state != X.IsViewable:
                continue
            title = title.decode("utf-8", "replace") if isinstance(title, bytes) else ""
            found[title] = window
        return found

    def frame(self, window):
        """(left, top, right, bottom) of the window with its frame, in root coordinates,
        right and bottom exclusive."""
        g = window.get_geometry()
        at = window.translate_coords(self.root, 0, 0)
        x, y = -at.x, -at.y
        left, right, top, bottom = self.prop(window, "_NET_FRAME_EXTENTS") or (0, 0, 0, 0)
        return x - left, y - top, x + g.width + right, y + g.height + bottom

    def screen_size(self):
        screen = self.d.screen()
        return screen.width_in_pixels, screen.height_in_pixels

    def active(self):
        value = self.prop(self.root, "_NET_ACTIVE_WINDOW")
        return value[0] if value else 0

    def focus(self):
        return self.d.get_input_focus().focus


def overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


class Pad:
    """The pad beside one exercise window, read from the window manager and from AT-SPI."""

    def __init__(self, screen, desktop, exercise_title):
        self.desktop = desktop
        windows = wait_for(f"the number pad beside {exercise_title}", lambda: (
            lambda w: w if PAD_TITLE in w and exercise_title in w else None)(desktop.windows()))
        self.exercise = windows[exercise_title]
        self.frame = desktop.frame(windows[PAD_TITLE])
        exercise_frame = desktop.frame(self.exercise)
        width, height = desktop.screen_size()
        log(f"{exercise_title} at {exercise_frame}, its pad at {self.frame}")
        if overlap(self.frame, exercise_frame):
            raise Failure(f"the pad {self.frame} lies over {exercise_title} {exercise_frame}")
        if self.frame[0] < 0 or self.frame[1] < 0 or self.frame[2] > width or \
                self.frame[3] > height:
            raise Failure(f"the pad {self.frame} reaches off the {width}x{height} screen")
        self.exercise_frame = exercise_frame
        app = screen.application()
        self.node = wait_for("the pad on the accessibility bus", lambda: next(
            (w for w in children(app) if w is not None and name(w) == PAD_TITLE and showing(w)),
            None))
        self.keys = {}
        for node in descendants(self.node):
            extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            if name(node) in [str(d) for d in range(10)] + ["けす"]:
                self.keys[name(node)] = extents
        if len(self.keys) != 11:
            raise Failure(f"the pad's keys: {sorted(self.keys)}")
        for label, extents in self.keys.items():
            if min(extents.width, extents.height) < SMALLEST_KEY:
                raise Failure(f"key {label} is {extents.width}x{extents.height}")

    def centre(self, label):
        e = self.keys[label]
        return e.x + e.width // 2, e.y + e.height // 2

    def down(self, label):
        x, y = self.centre(label)
        # Not --sync: it waits for the pointer to move, which it does not when the same key
        # comes twice.
        XdotoolInput._xdotool("mousemove", str(x), str(y))
        time.sleep(0.05)
        XdotoolInput._xdotool("mousedown", "1")

    def up(self):
        XdotoolInput._xdotool("mouseup", "1")

    def tap(self, label):
        self.down(label)
        time.sleep(KEY_HOLD)
        self.up()
        time.sleep(0.05)
        if self.desktop.active() != self.exercise.id:
            raise Failure(f"after a tap on {label} the active window is "
                          f"{self.desktop.active():#x}, not the exercise window")

    def tap_number(self, value):
        for digit in str(value):
            self.tap(digit)


def screenshot_around(outdir, frames, path):
    """The part of the screen holding `frames`, with a margin, into OUTPUT_DIR/path."""
    left = max(0, min(f[0] for f in frames) - 12)
    top = max(0, min(f[1] for f in frames) - 12)
    right = max(f[2] for f in frames) + 12
    bottom = max(f[3] for f in frames) + 12
    target = os.path.join(outdir, path)
    subprocess.run(["import", "-window", "root", "-crop",
                    f"{right - left}x{bottom - top}+{left}+{top}", "+repage", target],
                   timeout=15, check=True)
    log(f"screenshot: {target}")


def play_practice(screen, desktop, user, main, outdir):
    start = wait_for("the repeat practice's start button",
                     lambda: button(main, description="くりかえし練習をはじめます"))
    wait_for("the focus on that button", lambda: has_state(start, pyatspi.STATE_FOCUSED))
    user.press("Return")
    practice = wait_for("the practice window", lambda: screen.window("れんしゅう"))
    panel = wait_for("the problem panel", lambda: find(practice, pyatspi.ROLE_PANEL, "もんだい"))
    bar = wait_for("the progress bar",
                   lambda: find(practice, pyatspi.ROLE_PROGRESS_BAR, "すすみぐあい"))
    time.sleep(0.5)  # the pad follows the window as the window manager places it
    pad = Pad(screen, desktop, "RensyuForm")

    for answered in range(10):
        first, second = wait_for("two numbers in the problem", lambda: (
            lambda n: n if len(n) == 2 else None)(number_labels(panel)))
        box = wait_for("the answer box to have the focus", lambda: (
            lambda f: f if f is not None and role_is_text(f) else None)(screen.focused(practice)))
        answer = str(first + second)
        log(f"problem {answered + 1}: {first} + {second}, tapping {answer}")
        if answered == 0:
            if len(answer) > 1:
                pad.tap_number(answer[:-1])
            pad.down(answer[-1])
            wait_for(f"the box to show {answer} while the key is held",
                     lambda: text_of(box) == answer)
            time.sleep(0.3)
            if number_labels(panel) != [first, second] or bar.queryValue().currentValue != 0:
                raise Failure("the answer was taken while the key was still held down")
            screenshot_around(outdir, [pad.exercise_frame, pad.frame], "number-pad.png")
            pad.up()
        else:
            pad.tap_number(answer)
        wait_for(f"the progress bar to reach {answered + 1}",
                 lambda: bar.queryValue().currentValue >= answered + 1)
        if desktop.focus() == desktop.windows().get(PAD_TITLE):
            raise Failure("the pad has the X input focus")

    title = wait_for("the rank text", lambda: (
        lambda t: t if any(t.endswith(rank) for rank in RANK_TEXTS) else None)(
            name(practice.getChildAtIndex(0))))
    log(f"round complete by the pad: '{title}'")
    user.click(wait_for("the practice's 閉じる", lambda: button(practice, "閉じる")))
    wait_for("the practice window and its pad to go",
             lambda: not ({"RensyuForm", PAD_TITLE} & set(desktop.windows())))
    log("practice window closed, its pad gone")


def role_is_text(node):
    try:
        return node.getRole() == pyatspi.ROLE_TEXT
    except Exception:
        return False


def play_sheet(screen, desktop, user, main):
    user.click(wait_for("the test's start button",
                        lambda: button(main, description="テストをはじめます")))
    sheet = wait_for("the test sheet window", lambda: screen.window("テスト"))
    panel = wait_for("the sheet", lambda: find(sheet, pyatspi.ROLE_PANEL, "テストの もんだい"))
    time.sleep(0.5)
    pad = Pad(screen, desktop, "Form3")
    first, second, box = sheet_rows(panel)[2]
    user.click(box)
    wait_for("box 3 to have the focus after a click", lambda: has_state(box, pyatspi.STATE_FOCUSED))
    answer = first + second
    pad.tap_number(answer)
    wait_for(f"box 3 to show {answer}", lambda: text_of(box) == str(answer))
    user.click(wait_for("さいてん", lambda: button(sheet, "さいてん")))
    wait_for("the score 5", lambda: find(sheet, pyatspi.ROLE_LABEL, "てんすう 5てん"))
    marks = [name(image) for image in descendants(panel)
             if image.getRole() == pyatspi.ROLE_IMAGE and has_state(image, pyatspi.STATE_SHOWING)]
    if marks != ["せいかい（3ばん）"]:
        raise Failure(f"row 3's mark should show, these do: {marks}")
    log("sheet answered by the pad and scored: 5, row 3 marked")
    user.click(wait_for("the sheet's 閉じる", lambda: button(sheet, "閉じる")))
    wait_for("the sheet and its pad to go",
             lambda: not ({"Form3", PAD_TITLE} & set(desktop.windows())))


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    program_path, outdir = sys.argv[1:]
    user = XdotoolInput()
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    program = subprocess.Popen([program_path, "--number-pad"], env=env)
    screen = Screen(program.pid)
    desktop = Desktop(program.pid)

    def out_of_time(signum, frame):
        raise Fatal(f"the play took longer than {PLAY_SECONDS} s")

    signal.signal(signal.SIGALRM, out_of_time)
    signal.alarm(PLAY_SECONDS)
    stop_on_sigterm(Fatal)
    try:
        main_window = wait_for("the main window on the accessibility bus",
                               lambda: screen.window("ふわりこ計算練習"), seconds=20)
        if PAD_TITLE in desktop.windows():
            raise Failure("a pad is showing with the main window")
        play_practice(screen, desktop, user, main_window, outdir)
        play_sheet(screen, desktop, user, main_window)
        wait_for("the main window to have the focus", lambda: screen.focused(main_window))
        user.press("alt", "c")
        status = program.wait(timeout=5)
        if status != 0:
            raise Failure(f"the program exited with status {status}")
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


if __name__ == "__main__":
    sys.exit(main())
