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

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import places  # noqa: E402  (the windows' fixed places)

PLAY_SECONDS = 150
KEY_HOLD = 0.12
POLL = 0.05

# Client sizes and, in client coordinates, what the play reads and clicks, from the windows' fixed
# places.
MAIN = ("MainForm", *places.client_size("MainForm"))
ROUND = ("RensyuForm", *places.client_size("RensyuForm"))
SHEET = ("Form3", *places.client_size("Form3"))
TEST_START = places.centre(MAIN[0], "BitBtn3")  # the test's start button on the main window
ROUND_BOX = places.inset(places.box(ROUND[0], "ans1"), 4)  # inside the repeat answer box
ROUND_BAR = places.box(ROUND[0], "pBsinkou")  # the progress bar
# The band of award pictures above the panel, across the window.
ROUND_AWARDS = (0, places.box(ROUND[0], "Image1")[1], ROUND[1], places.box(ROUND[0], "Image1")[3])
# The row of counting pictures in the panel, across the panel.
ROUND_COUNTING = (places.box(ROUND[0], "Panel1")[0], places.box(ROUND[0], "Image11")[1],
                  places.box(ROUND[0], "Panel1")[2], places.box(ROUND[0], "Image11")[3])
ROUND_CLOSE = places.centre(ROUND[0], "Panel2")
SHEET_SCORE_BUTTON = places.centre(SHEET[0], "Panel3")
SHEET_CLOSE = places.centre(SHEET[0], "Panel2")
WRONG_ROWS = (2, 13)


class Failure(Exception):
    pass


def log(message):
    print(f"[{time.strftime('%H:%M:%S')}] {message}", flush=True)


class Screen:
    """Windows by title, their client areas' pixels, and keys and clicks through xdotool."""

    def __init__(self):
        self.x = xdisplay.Display()
        self.root = self.x.screen().root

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

    def wait_window(self, title, present=True, seconds=20):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            window = self.windows().get(title)
            if (window is not None) == present:
                return window
            time.sleep(POLL)
        raise Failure(f"window {title!r} {'never showed' if present else 'stayed'}")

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


def count(pixels, test):
    return sum(1 for row in pixels for p in row if test(p))


def is_blue_fill(p):
    return p[2] > p[0] + 40


def is_red(p):
    return p[0] > 180 and p[1] < 90 and p[2] < 90


def is_ink(p):
    return sum(p) < 3 * 128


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


def wait_until(what, probe, seconds=10.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = probe()
        if value:
            return value
        time.sleep(POLL)
    raise Failure(f"{what}: not within {seconds} s")


def error_box_round_trip(screen, window, empty_box):
    before = set(screen.windows())
    screen.key("q")
    box = wait_until("the error box", lambda: [t for t in screen.windows() if t not in before])
    log(f"error box {box[0]!r} is up")
    screen.key("Return")
    wait_until("the error box to go", lambda: not [t for t in screen.windows() if t not in before])
    time.sleep(0.5)
    if [t for t in screen.windows() if t not in before]:
        raise Failure("the error box came back after Enter")
    if screen.grab(window, ROUND_BOX) == empty_box:
        raise Failure("the letter is gone from the answer box")
    screen.key("BackSpace")
    wait_until("the answer box to empty", lambda: screen.grab(window, ROUND_BOX) == empty_box)


def play_round(screen, window, empty_box, awards_before):
    """Ten right answers, each found by trying the sums from 2 up. A right answer moves the
    progress bar on; the tenth hides the bar and shows the award pictures instead."""
    fill = count(screen.grab(window, ROUND_BAR), is_blue_fill)
    for problem in range(10):
        for answer in range(2, 21):
            text = str(answer)
            screen.type(text)
            started = time.monotonic()
            accepted = False
            while time.monotonic() - started < 1.5:
                now = count(screen.grab(window, ROUND_BAR), is_blue_fill)
                if now > fill or (problem == 9 and
                                   screen.grab(window, ROUND_AWARDS) != awards_before):
                    fill = now
                    accepted = True
                    break
                if time.monotonic() - started > 0.4 and screen.grab(window, ROUND_BOX) != empty_box:
                    break
                time.sleep(POLL)
            if accepted:
                log(f"sum {problem + 1}: {answer}")
                break
            for _ in text:
                screen.key("BackSpace")
            wait_until("the wrong answer to go", lambda: screen.grab(window, ROUND_BOX) == empty_box)
        else:
            raise Failure(f"no answer from 2 to 20 was taken for sum {problem + 1}")
        if problem < 9:
            wait_until("the answer box to empty",
                       lambda: screen.grab(window, ROUND_BOX) == empty_box, seconds=3)


def ink_columns(pixels):
    """The ink of a number's picture, cut into its digits at the blank columns between them."""
    width = len(pixels[0])
    columns = [any(is_ink(row[i]) for row in pixels) for i in range(width)]
    digits, start = [], None
    for i, inked in enumerate(columns + [False]):
        if inked and start is None:
            start = i
        elif not inked and start is not None:
            digits.append(crop(pixels, start, i))
            start = None
    return digits


def crop(pixels, left, right):
    rows = [[is_ink(p) for p in row[left:right]] for row in pixels]
    inked = [j for j, row in enumerate(rows) if any(row)]
    return rows[inked[0]:inked[-1] + 1]


def difference(a, b):
    """Pixels that differ between two ink pictures, at the best of small shifts."""
    best = None
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            wrong = 0
            for j in range(max(len(a), len(b)) + 1):
                for i in range(max(len(a[0]), len(b[0])) + 1):
                    pa = 0 <= j < len(a) and 0 <= i < len(a[0]) and a[j][i]
                    jb, ib = j + dy, i + dx
                    pb = 0 <= jb < len(b) and 0 <= ib < len(b[0]) and b[jb][ib]
                    wrong += pa != pb
            best = wrong if best is None else min(best, wrong)
    return best


def sheet_places(row):
    n = row + 1
    box = places.box(SHEET[0], f"an{n}")
    return {
        "mark": places.box(SHEET[0], f"Image{n}"),
        "first": places.box(SHEET[0], f"lbm{n}"),
        "second": places.box(SHEET[0], f"lbn{n}"),
        "box": places.inset(box, 3),
        "box_centre": places.centre(SHEET[0], f"an{n}"),
    }


def read_number(pixels, templates):
    value = 0
    for digit in ink_columns(pixels):
        value = value * 10 + min(range(10), key=lambda d: difference(digit, templates[d]))
    return value


def play_sheet(screen, window, outdir):
    rows = [sheet_places(i) for i in range(20)]
    # Digits in the sheet's own face and size: 0 to 9 typed into the first ten boxes, Enter
    # between them, as a child moves down the sheet.
    for digit in range(10):
        screen.type(str(digit))
        screen.key("Return")
    time.sleep(0.3)
    templates = []
    for digit in range(10):
        pieces = ink_columns(screen.grab(window, rows[digit]["box"]))
        if len(pieces) != 1:
            raise Failure(f"the digit {digit} typed into box {digit + 1} shows as {len(pieces)} "
                          "pieces")
        templates.append(pieces[0])
    sums = []
    for row in rows:
        first = read_number(screen.grab(window, row["first"]), templates)
        second = read_number(screen.grab(window, row["second"]), templates)
        sums.append(first + second)
    log(f"sheet read: {sums}")
    for i, row in enumerate(rows):
        screen.click(window, row["box_centre"])
        screen.key("End")
        for _ in range(3):
            screen.key("BackSpace")
        screen.type(str(sums[i] + 1 if i in WRONG_ROWS else sums[i]))
    screen.click(window, SHEET_SCORE_BUTTON)
    time.sleep(1.0)
    screen.screenshot(os.path.join(outdir, "wine-sheet.png"))
    for i, row in enumerate(rows):
        red = count(screen.grab(window, row["mark"]), is_red)
        if (red > 20) == (i in WRONG_ROWS):
            raise Failure(f"row {i + 1} ({'wrong' if i in WRONG_ROWS else 'right'}): "
                          f"{red} red pixels beside it")
    log("sheet scored: a ring beside each right row, none beside the two wrong ones")


def play(program, outdir, env):
    started = time.monotonic()
    process = subprocess.Popen(["wine", program], env=env)
    screen = Screen()
    main = screen.wait_window(MAIN[0], seconds=60)
    log(f"main window after {time.monotonic() - started:.1f} s")
    time.sleep(0.5)
    check_client(screen, main, MAIN)
    screen.screenshot(os.path.join(outdir, "wine-main.png"))

    screen.key("Return")
    window = screen.wait_window(ROUND[0])
    time.sleep(0.5)
    check_client(screen, window, ROUND)
    oranges = count(screen.grab(window, ROUND_COUNTING), lambda p: p[0] > 200 and p[2] < 100)
    if oranges < 200:
        raise Failure(f"no counting pictures in the round ({oranges} orange pixels)")
    screen.screenshot(os.path.join(outdir, "wine-round.png"))
    empty_box = screen.grab(window, ROUND_BOX)
    error_box_round_trip(screen, window, empty_box)
    awards_before = screen.grab(window, ROUND_AWARDS)
    play_round(screen, window, empty_box, awards_before)
    time.sleep(0.5)
    if screen.grab(window, ROUND_AWARDS) == awards_before:
        raise Failure("no award picture after the tenth right answer")
    screen.screenshot(os.path.join(outdir, "wine-complete.png"))
    log("round complete: the award pictures show")
    screen.click(window, ROUND_CLOSE)
    screen.wait_window(ROUND[0], present=False)

    screen.click(main, TEST_START)
    window = screen.wait_window(SHEET[0])
    time.sleep(0.5)
    check_client(screen, window, SHEET)
    play_sheet(screen, window, outdir)
    screen.click(window, SHEET_CLOSE)
    screen.wait_window(SHEET[0], present=False)

    screen.key("c", modifier="alt")
    status = process.wait(timeout=20)
    if status != 0:
        raise Failure(f"the program ended with status {status} after Alt+C")
    log("Alt+C: the program ended with status 0")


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
