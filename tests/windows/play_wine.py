# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Plays the Windows program under Wine in a real X server, as a child does: keys through xdotool
at a person's pace, and every step judged from what the windows show, since Windows'
accessibility is not reachable from Wine: the window titles and client sizes, and the pixels at
the places the windows fix for their controls.

usage: play_wine.py PROGRAM.exe OUTPUT_DIR     (tests/e2e/run.sh sets up the display first)

The play, in a Wine prefix of its own: the main window, centred; Enter opens the repeat practice
at the easiest level, with its counting pictures; "q" brings the error box, which Enter leaves;
ten right answers (found by trying the sums in turn: a wrong one stays in the box, a right one
empties it and moves the progress bar) to the rank and its award pictures; "閉じる" clicked; the
test sheet opened by its start button, its numbers read by comparing them with digits typed into
its own answer boxes, every row answered, two of them wrongly, "さいてん" clicked, a red ring
beside each right row and none beside the wrong ones; "閉じる" clicked; Alt+C ends the program
with status 0. Screenshots of the main window, the round, the completed round and the scored
sheet go to OUTPUT_DIR (wine-*.png); on a failure the screen goes to OUTPUT_DIR/e2e-failure.png.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from Xlib import X, display as xdisplay

from pixelplay import (  # (the play by pixels)
    MAIN, Failure, WindowWaits, log, play_windows)

PLAY_SECONDS = 300
KEY_HOLD = 0.12
POLL = 0.05


class Screen(WindowWaits):
    """Windows by title, their client areas' pixels, and keys and clicks through xdotool."""

    def __init__(self):
        self.x = xdisplay.Display()
        self.root = self.x.screen().root
        # The play's keys are short presses. On a loaded machine a key's release can reach the
        # server after its repeat delay, and the repeated digit then lands in the next problem's
        # box: the server repeats no key in this play.
        self.x.change_keyboard_control(auto_repeat_mode=X.AutoRepeatModeOff)
        self.x.sync()

    def windows(self):
        """Visible top-level windows: title -> X window."""
        found = {}
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "."],
                             capture_output=True, text=True, timeout=10).stdout
        for wid in out.split():
            window = self.x.create_resource_object("window", int(wid))
            try:
                name = window.get_wm_name()
                geometry = window.get_geometry()
            except Exception:
                continue
            if name and geometry.width > 50:
                found[name if isinstance(name, str) else name.decode()] = window
        return found

    def wait_active(self, window, seconds=20):
        """Waits until the window manager has made `window` the active one, as a child sees it
        lit before pressing a key on it: keys sent sooner go to whichever window had the focus."""
        active = self.x.intern_atom("_NET_ACTIVE_WINDOW")
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            value = self.root.get_full_property(active, X.AnyPropertyType)
            if value is not None and len(value.value) and value.value[0] == window.id:
                return
            time.sleep(POLL)
        raise Failure(f"{window.get_wm_name()} was not made the active window within {seconds} s")

    def origin(self, window):
        where = window.translate_coords(self.root, 0, 0)
        return -where.x, -where.y

    def grab(self, window, area):
        """The pixels of `area` (x, y, width, height in the window) as rows of (r, g, b)."""
        x, y, w, h = area
        image = window.get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF)
        data = image.data
        return [[(data[(j * w + i) * 4 + 2], data[(j * w + i) * 4 + 1], data[(j * w + i) * 4])
                 for i in range(w)] for j in range(h)]

    @staticmethod
    def key(name, modifier=None):
        if modifier:
            subprocess.run(["xdotool", "keydown", modifier], check=True, timeout=10)
        subprocess.run(["xdotool", "keydown", name], check=True, timeout=10)
        time.sleep(KEY_HOLD)
        subprocess.run(["xdotool", "keyup", name], check=True, timeout=10)
        if modifier:
            subprocess.run(["xdotool", "keyup", modifier], check=True, timeout=10)
        time.sleep(0.08)

    def type(self, text):
        for character in text:
            self.key(character)

    def click(self, window, point):
        x, y = self.origin(window)
        subprocess.run(["xdotool", "mousemove", str(x + point[0]), str(y + point[1])],
                       check=True, timeout=10)
        time.sleep(0.1)
        subprocess.run(["xdotool", "mousedown", "1"], check=True, timeout=10)
        time.sleep(KEY_HOLD)
        subprocess.run(["xdotool", "mouseup", "1"], check=True, timeout=10)
        time.sleep(0.1)

    @staticmethod
    def screenshot(path):
        subprocess.run(["import", "-window", "root", path], timeout=15, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def check_client(screen, window, expected):
    title, width, height = expected
    geometry = window.get_geometry()
    if (geometry.width, geometry.height) != (width, height):
        raise Failure(f"{title} is {geometry.width}x{geometry.height}, not {width}x{height}")
    # Fixed: the window manager is told it may neither shrink nor grow the window.
    hints = window.get_wm_normal_hints()
    if hints is None or (hints.min_width, hints.min_height, hints.max_width, hints.max_height) != (
            width, height, width, height):
        sizes = None if hints is None else (hints.min_width, hints.min_height, hints.max_width,
                                            hints.max_height)
        raise Failure(f"{title} may be resized: its size hints are {sizes}")
    x, y = screen.origin(window)
    root = screen.root.get_geometry()
    # Centred on the screen: the frame's title bar moves the client area down a little.
    if abs(x - (root.width - width) // 2) > 8 or not 0 <= y - (root.height - height) // 2 <= 40:
        raise Failure(f"{title} at {x},{y} is not centred on the {root.width}x{root.height} screen")
    log(f"{title}: {width}x{height} at {x},{y}")


def play(program, outdir, env):
    started = time.monotonic()
    process = subprocess.Popen(["wine", program], env=env)
    screen = Screen()
    main = screen.wait_window(MAIN[0], seconds=60)
    log(f"main window after {time.monotonic() - started:.1f} s")
    time.sleep(0.5)
    play_windows(screen, outdir, lambda window, expected: check_client(screen, window, expected))
    end_by_alt_c(screen, main, process)
    log("Alt+C: the program ended with status 0")


def end_by_alt_c(screen, main, process, what="the program"):
    """Alt+C on the main window once it is the active one again, then the program's end with
    status 0; a program that stays up fails with the screen saved, as any failure is."""
    screen.wait_active(main)
    screen.key("c", modifier="alt")
    try:
        status = process.wait(timeout=30)
    except subprocess.TimeoutExpired:
        shown = screen.windows().get(MAIN[0]) is not None
        raise Failure(f"{what} had not ended 30 s after Alt+C; its main window "
                      f"{'still shows' if shown else 'has gone'}") from None
    if status != 0:
        raise Failure(f"{what} ended with status {status} after Alt+C")


def run(play_function, doc):
    """A player's whole run: PROGRAM and OUTPUT_DIR from the command line, a fresh Wine prefix of
    its own, `play_function(program, outdir, env)` with the Wine environment, and on a failure
    (the session's time bound included) the screen saved as OUTPUT_DIR/e2e-failure.png. The
    prefix and its wineserver go at the end. Returns the exit status."""
    if len(sys.argv) != 3:
        print(doc, file=sys.stderr)
        return 2
    program, outdir = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])

    def stop(signum, frame):
        raise Failure("stopped by the session's time bound")

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGALRM, stop)
    signal.alarm(PLAY_SECONDS)
    prefix = tempfile.mkdtemp(prefix="fuwariko-wine-")
    env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
    try:
        log("making a fresh Wine prefix")
        subprocess.run(["wineboot", "--init"], env=env, check=True, timeout=120,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run(["wineserver", "--wait"], env=env, check=True, timeout=120)
        play_function(program, outdir, env)
        return 0
    except Failure as error:
        log(f"FAIL: {error}")
        shot = os.path.join(outdir, "e2e-failure.png")
        try:
            Screen.screenshot(shot)
            log(f"screenshot: {shot}")
        except Exception as shot_error:
            log(f"no screenshot: {shot_error}")
        return 1
    finally:
        subprocess.run(["wineserver", "--kill"], env=env, timeout=30)
        shutil.rmtree(prefix, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(run(play, __doc__))
