# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The play judged from what the windows show, for any screen that can list its windows by title,
read the pixels of a window's client area, press keys and click. The Windows program under Wine
(tests/windows/play_wine.py) and the web page in a browser (tests/web/play_browser.py) offer the
play no accessibility to read, so it finds its way by the windows' fixed places (places.py) and
their pixels.

A screen gives: windows() (title -> window), wait_window(title, present=True, seconds=20),
grab(window, (x, y, width, height)) as rows of (r, g, b), key(name, modifier=None) with X keysym
names (Return, BackSpace, End, a letter or digit), type(text), click(window, (x, y)) and
screenshot(path). The sheet's answers may come through another input than the screen's keys (a
number pad's taps): play_sheet takes it as `typist`, with type(), key("BackSpace") and
click(window, point).
"""

import os
import signal
import time

import places

POLL = 0.05


class Failure(Exception):
    pass


def log(message):
    print(f"[{time.strftime('%H:%M:%S')}] {message}", flush=True)


def run_within(seconds, play, passed):
    """Runs play() with a bound of `seconds`, which SIGTERM (CTest's timeout) also ends, as a
    Failure: 0 when it passes, with `passed` logged, or 1 with the failure logged."""
    def stop(signum, frame):
        raise Failure("out of time")

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGALRM, stop)
    signal.alarm(seconds)
    try:
        play()
        log(passed)
        return 0
    except Failure as error:
        log(f"FAIL: {error}")
        return 1


class WindowWaits:
    """What every screen does alike on top of its own windows(): waiting for a window."""

    def wait_window(self, title, present=True, seconds=20):
        """The window of `title` once it shows (None once it has gone, with present=False)."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            window = self.windows().get(title)
            if (window is not None) == present:
                return window
            time.sleep(POLL)
        raise Failure(f"window {title!r} {'never showed' if present else 'stayed'}")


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


def count(pixels, test):
    return sum(1 for row in pixels for p in row if test(p))


def is_blue_fill(p):
    return p[2] > p[0] + 40


def is_red(p):
    return p[0] > 180 and p[1] < 90 and p[2] < 90


def is_ink(p):
    return sum(p) < 3 * 128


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


def play_sheet(screen, window, outdir, typist=None, shot="wine-sheet.png"):
    typist = typist or screen
    rows = [sheet_places(i) for i in range(20)]
    # Digits in the sheet's own face and size: 0 to 9 typed into the first ten boxes, Enter
    # between them, as a child moves down the sheet.
    for digit in range(10):
        typist.type(str(digit))
        # On to the next box, so that no text cursor stands beside the digit.
        if typist is screen:
            screen.key("Return")
        else:
            typist.click(window, rows[digit + 1]["box_centre"])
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
        typist.click(window, row["box_centre"])
        if typist is screen:
            screen.key("End")
        for _ in range(3):
            typist.key("BackSpace")
        typist.type(str(sums[i] + 1 if i in WRONG_ROWS else sums[i]))
    typist.click(window, SHEET_SCORE_BUTTON)
    time.sleep(1.0)
    screen.screenshot(os.path.join(outdir, shot))
    for i, row in enumerate(rows):
        red = count(screen.grab(window, row["mark"]), is_red)
        if (red > 20) == (i in WRONG_ROWS):
            raise Failure(f"row {i + 1} ({'wrong' if i in WRONG_ROWS else 'right'}): "
                          f"{red} red pixels beside it")
    log("sheet scored: a ring beside each right row, none beside the two wrong ones")


def play_windows(screen, outdir, check_client, prefix="wine", sheet_typist=None):
    """The whole play from the main window, already showing, back to it: Enter opens the repeat
    round at the easiest level, its counting pictures, the error box of a letter left by Enter,
    ten right answers to the rank's award pictures, "閉じる"; the test sheet by its start button,
    answered (through `sheet_typist` where given) and scored, "閉じる". `check_client(window,
    expected)` judges each window's size and place as the screen knows them. Screenshots go to
    OUTPUT_DIR as PREFIX-main.png, -round.png, -complete.png and -sheet.png."""
    main = screen.wait_window(MAIN[0])
    check_client(main, MAIN)
    screen.screenshot(os.path.join(outdir, f"{prefix}-main.png"))

    screen.key("Return")
    window = screen.wait_window(ROUND[0])
    time.sleep(0.5)
    check_client(window, ROUND)
    oranges = count(screen.grab(window, ROUND_COUNTING), lambda p: p[0] > 200 and p[2] < 100)
    if oranges < 200:
        raise Failure(f"no counting pictures in the round ({oranges} orange pixels)")
    screen.screenshot(os.path.join(outdir, f"{prefix}-round.png"))
    empty_box = screen.grab(window, ROUND_BOX)
    error_box_round_trip(screen, window, empty_box)
    awards_before = screen.grab(window, ROUND_AWARDS)
    play_round(screen, window, empty_box, awards_before)
    time.sleep(0.5)
    if screen.grab(window, ROUND_AWARDS) == awards_before:
        raise Failure("no award picture after the tenth right answer")
    screen.screenshot(os.path.join(outdir, f"{prefix}-complete.png"))
    log("round complete: the award pictures show")
    screen.click(window, ROUND_CLOSE)
    screen.wait_window(ROUND[0], present=False)

    screen.click(main, TEST_START)
    window = screen.wait_window(SHEET[0])
    time.sleep(0.5)
    check_client(window, SHEET)
    play_sheet(screen, window, outdir, typist=sheet_typist, shot=f"{prefix}-sheet.png")
    screen.click(window, SHEET_CLOSE)
    screen.wait_window(SHEET[0], present=False)
    return main
