# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""A monkey: a seeded stream of what a child's hands do, played into the real program in a real X
server (run.sh sets up Xvfb, openbox, D-Bus and the AT-SPI bus first).

usage: monkey.py PROGRAM OUTPUT_DIR [--seed N] [--events N] [--shots DIR --shot-every N]

The stream: random keys (digits, letters, Enter, Space, Escape, Tab, Backspace, function keys),
Alt/Ctrl/Shift combinations, keys held until they repeat, clicks and drags anywhere in the active
window, clicks on its controls, right answers typed from the problem shown, minimising and
restoring a window, and closing one by its title bar's close button. Closing the main window ends
the program; that is allowed (it is what the main window is for), the program is started again and
the stream goes on. On the main window the keys and clicks that close it are kept rare, so that
most of the stream is played into one long-running process.

The main window closes by its own button BitBtn1 (a click, Space while it has the focus, Alt+C),
by the window manager (Alt+F4, the title bar's close button, the window menu of Alt+Space) and by
nothing else. Every one of these is a key pressed while the X input focus is on the main window or
a button pressed while the pointer is over its frame, so the monkey notes each such input; a window
or error box that the program opens later proves those inputs did not close it (the program takes
its input in order), and the note is cleared. When the main window has gone, the monkey plays
nothing more into that run and waits up to EXIT_SECONDS for the process to end: a program that ends
after such an input has been closed by the monkey, however long its exit takes.

It fails, printing its seed and the last events, when
  - the program crashes, or exits with a status other than 0, or ends (or loses its main window)
    with no input to its main window since it last showed another window;
  - the program's main window has gone and the process is still running EXIT_SECONDS later;
  - a sanitizer reports anything on the program's standard error;
  - the program does not answer over X (a _NET_WM_PING) or over the accessibility bus within 5 s;
  - an error box comes back after a key dismissed it, with no new key pressed since (one that
    comes back after a mouse or window-manager action is noted in the output); a press is a new
    key unless the X input focus was on the error box, which then took it;
  - its resident memory grows by more than 1 MiB after warm-up. Each program run is measured from
    its own warm-up point: WARM_UP_EVENTS events into the run, and SETTLE_EVENTS after the first
    sighting of a window or the error box in it (a first opening costs what it costs once; one
    seen later moves the point on). A run of --events long enough to reach a warm-up point fails
    when no program run was checked at all. Not checked in a sanitizer build, whose allocator
    quarantines freed memory.
"""

import argparse
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import Atspi
from Xlib import X, Xatom, XK, display as xdisplay, error as xerror
from Xlib.ext import xtest
from Xlib.protocol import event as xevent

import play  # (the shared AT-SPI reading helpers)
import places  # (the windows' fixed places)

ANSWER_SECONDS = 5.0  # a program that has not answered in this long hangs
# A program whose main window has just closed leaves the accessibility bus and X before its process
# ends, and the sanitizer build's leak check at exit comes after that (about half a second on a
# loaded 2-core machine). A program that has lost its main window and has not ended within this
# long hangs in its exit.
EXIT_SECONDS = 30.0
WARM_UP_EVENTS = 300
SETTLE_EVENTS = 50
MEMORY_GROWTH_KIB = 1024
MEMORY_EVERY = 50
ALIVE_EVERY = 10
START_SECONDS = 30.0

MAIN_TITLE = "MainForm"
PRACTICE_TITLE = "RensyuForm"
SHEET_TITLE = "Form3"
WINDOW_TITLES = (MAIN_TITLE, PRACTICE_TITLE, SHEET_TITLE)
# The number pad's window, which a right click's menu in an answer box may bring up: neither an
# error box nor a window that takes the keyboard.
PAD_TITLE = "すうじの キー"

SANITIZER_REPORT = re.compile(
    r"ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: UndefinedBehaviorSanitizer")

# The controls a child aims at, and their boxes in client coordinates (left, top, width, height),
# from the windows' fixed places.
CONTROLS = {
    title: {name: places.box(title, name) for name in names}
    for title, names in (
        (MAIN_TITLE, ("StartButton", "BitBtn2", "BitBtn3", "rgRensyu", "rgNani", "rgsentaku",
                      "BitBtn1")),  # BitBtn1 closes the program
        (PRACTICE_TITLE, ("Panel2", "ans1", "Edit1", "pBsinkou")),
        (SHEET_TITLE, ("Panel3", "Panel2", "an1", "an11", "an20")),
    )
}
CLOSING_CONTROLS = {"BitBtn1"}  # kept rare in the stream; the ending is judged by what reached main

DIGITS = [str(d) for d in range(10)]
LETTERS = list("abcdefghijklmnopqrstuvwxyz")
SPECIAL = ["Return", "KP_Enter", "space", "Escape", "Tab", "BackSpace", "Delete", "Left", "Right",
           "Home", "End", "Up", "Down", "minus", "plus", "dollar", "x", "KP_1", "KP_5",
           "ISO_Left_Tab", "Menu"]
FUNCTION = [f"F{n}" for n in range(1, 13)]
MODIFIERS = ["Alt_L", "Control_L", "Shift_L"]


class Failure(Exception):
    pass


def log(message):
    print(message, flush=True)


class Xs:
    """The X server: the program's windows, input through XTEST, and the ping."""

    def __init__(self):
        self.d = xdisplay.Display()
        self.root = self.d.screen().root
        self.atoms = {}
        self.known = {}  # window id: (window, pid, title); a window keeps its title here
        # A second connection only for the answers to pings, which Qt sends to the root window
        # for its structure-notify listeners.
        self.pd = xdisplay.Display()
        self.proot = self.pd.screen().root
        self.proot.change_attributes(event_mask=X.StructureNotifyMask)
        self.pd.sync()
        self.ping_serial = 0

    def atom(self, name):
        if name not in self.atoms:
            self.atoms[name] = self.d.intern_atom(name)
        return self.atoms[name]

    def prop(self, window, name, kind=X.AnyPropertyType):
        try:
            reply = window.get_full_property(self.atom(name), kind)
        except xerror.XError:
            return None
        return reply.value if reply is not None else None

    def windows_of(self, pid):
        """(window, title) of every managed top-level of the process, minimised ones included."""
        found = []
        for wid in self.prop(self.root, "_NET_CLIENT_LIST") or []:
            if wid not in self.known:
                window = self.d.create_resource_object("window", wid)
                pids = self.prop(window, "_NET_WM_PID")
                title = self.prop(window, "_NET_WM_NAME")
                title = title.decode("utf-8", "replace") if isinstance(title, bytes) else ""
                self.known[wid] = (window, pids[0] if pids else None, title)
            window, owner, title = self.known[wid]
            if owner == pid:
                found.append((window, title))
        return found

    def active(self):
        value = self.prop(self.root, "_NET_ACTIVE_WINDOW")
        return value[0] if value else 0

    def minimised(self, window):
        states = self.prop(window, "_NET_WM_STATE") or []
        return self.atom("_NET_WM_STATE_HIDDEN") in states

    def geometry(self, window):
        """Client area (x, y, width, height) in root coordinates, and the frame extents."""
        g = window.get_geometry()
        origin = window.translate_coords(self.root, 0, 0)
        extents = self.prop(window, "_NET_FRAME_EXTENTS") or [0, 0, 0, 0]
        return (-origin.x, -origin.y, g.width, g.height), list(extents)

    def input_focus(self):
        focus = self.d.get_input_focus().focus
        return focus if isinstance(focus, int) else focus.id

    def frame_of(self, window):
        """The child of the root window that holds the window (the window manager's frame)."""
        try:
            while True:
                parent = window.query_tree().parent
                if isinstance(parent, int) or parent.id == self.root.id:
                    return window.id
                window = parent
        except xerror.XError:
            return None

    def top_level_under_pointer(self):
        child = self.root.query_pointer().child
        return child if isinstance(child, int) else child.id

    def keycode(self, name):
        return self.d.keysym_to_keycode(XK.string_to_keysym(name))

    def has_key(self, name):
        return self.keycode(name) != 0

    def key(self, name, down):
        xtest.fake_input(self.d, X.KeyPress if down else X.KeyRelease, self.keycode(name))
        self.d.sync()

    def move(self, x, y):
        xtest.fake_input(self.d, X.MotionNotify, x=int(x), y=int(y))
        self.d.sync()

    def button(self, number, down):
        xtest.fake_input(self.d, X.ButtonPress if down else X.ButtonRelease, number)
        self.d.sync()

    def client_message(self, window, name, data, to_root=True):
        message = xevent.ClientMessage(window=window, client_type=self.atom(name),
                                       data=(32, (data + [0] * 5)[:5]))
        mask = X.SubstructureRedirectMask | X.SubstructureNotifyMask
        (self.root if to_root else window).send_event(message, event_mask=mask if to_root else 0)
        self.d.sync()

    def minimise(self, window):
        self.client_message(window, "WM_CHANGE_STATE", [3])  # IconicState

    def activate(self, window):
        self.client_message(window, "_NET_ACTIVE_WINDOW", [2, X.CurrentTime, 0])

    def ping(self, window, seconds):
        """True when the window's owner answers a _NET_WM_PING within `seconds`."""
        self.ping_serial += 1
        stamp = self.ping_serial
        message = xevent.ClientMessage(
            window=window, client_type=self.atom("WM_PROTOCOLS"),
            data=(32, [self.atom("_NET_WM_PING"), stamp, window.id, 0, 0]))
        window.send_event(message, event_mask=0)
        self.d.sync()
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            while self.pd.pending_events():
                answer = self.pd.next_event()
                if (answer.type == X.ClientMessage
                        and answer.data[1][0] == self.atom("_NET_WM_PING")
                        and answer.data[1][1] == stamp):
                    return True
            time.sleep(0.01)
        return False


def resident_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def sanitized(pid):
    try:
        with open(f"/proc/{pid}/maps") as maps:
            return "libasan" in maps.read()
    except OSError:
        return False


def screenshot(path):
    try:
        subprocess.run(["import", "-window", "root", path], timeout=15, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return True
    except Exception:
        return False


class Program:
    """One run of the program, from its start to its exit."""

    def __init__(self, path, workdir, number, xs):
        self.xs = xs
        self.stderr_path = os.path.join(workdir, f"program-{number}.stderr")
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        with open(self.stderr_path, "wb") as err:
            self.process = subprocess.Popen([path], env=env, stdout=subprocess.DEVNULL,
                                            stderr=err)
        self.pid = self.process.pid
        self.screen = play.Screen(self.pid)
        self.events = 0
        self.seen = set()  # window kinds and the error box seen so far
        self.last_first_sighting = 0  # the event count at which something was first seen
        self.baseline = None
        self.peak = None
        self.main = None  # its main window, once up

    def wait_up(self):
        deadline = time.monotonic() + START_SECONDS
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise Failure(f"the program exited with status {self.process.returncode} "
                              "before its main window showed")
            main = next((w for w, title in self.xs.windows_of(self.pid) if title == MAIN_TITLE),
                        None)
            if self.application() is not None and main is not None:
                self.main = main
                return
            time.sleep(0.05)
        raise Failure(f"no main window within {START_SECONDS:.0f} s of the start")

    def application(self):
        return self.screen.application()

    def exits_within(self, seconds):
        """True when the process ends within `seconds` (an ending program, not a hanging one)."""
        try:
            self.process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            return False
        return True

    def sanitizer_report(self):
        try:
            with open(self.stderr_path, errors="replace") as err:
                text = err.read()
        except OSError:
            return None
        match = SANITIZER_REPORT.search(text)
        if match is None:
            return None
        return text[max(0, match.start() - 200):match.start() + 3000]

    def stderr_tail(self):
        try:
            with open(self.stderr_path, errors="replace") as err:
                return err.read()[-3000:]
        except OSError:
            return ""


class Monkey:
    def __init__(self, args, workdir):
        self.args = args
        self.rng = random.Random(args.seed)
        self.workdir = workdir
        self.xs = Xs()
        self.program = None
        self.runs = 0
        self.history = []
        self.counts = {}
        # The error box: whether it was up at the last look, and the key presses sent since it
        # was last seen gone, while it was not up.
        self.box_up = False
        self.presses_since_box_gone = 0
        self.box_gone_by_key = False
        self.box_returns_after_mouse = 0
        self.memory_checked = []
        self.sanitized = False
        # Whether an input may have reached the main window since the program last showed another
        # window or the error box: only then may the program end.
        self.main_reached = False
        self.held = []  # keys and buttons down, released on any failure
        self.seconds = {}  # time spent per kind of event
        # Keys the X server's keyboard map has no key for are left out of the stream.
        self.keys = {name: [k for k in keys if self.xs.has_key(k)]
                     for name, keys in (("digits", DIGITS), ("letters", LETTERS),
                                        ("special", SPECIAL), ("function", FUNCTION))}

    # --- Starting and watching the program ----------------------------------------------------

    def start(self):
        self.runs += 1
        self.xs.known.clear()  # a new client may be given the old one's window ids
        self.program = Program(self.args.program, self.workdir, self.runs, self.xs)
        self.program.wait_up()
        self.sanitized = self.sanitized or sanitized(self.program.pid)
        self.box_up = False
        self.presses_since_box_gone = 0
        self.main_reached = False
        log(f"program run {self.runs} up (pid {self.program.pid})")

    def windows(self):
        return self.xs.windows_of(self.program.pid)

    def error_box(self, windows=None):
        for window, title in windows if windows is not None else self.windows():
            if title not in WINDOW_TITLES and title != PAD_TITLE:
                return window
        return None

    def look_at_box(self, windows=None, by_key=False):
        """Follows the error box; fails when a key dismissed it and it came back with no new key
        pressed since. A box that went while the mouse or the window manager acted on it and came
        back is noted, not failed: which of the window's events followed is not known here."""
        up = self.error_box(windows) is not None
        if up and not self.box_up and self.presses_since_box_gone == 0:
            if self.box_gone_by_key:
                raise Failure(
                    "the error box came back after a key dismissed it, with no new key since")
            self.box_returns_after_mouse += 1
            log(f"note: the error box came back with no new key after '{self.history[-1]}'")
        if not up and self.box_up:
            self.presses_since_box_gone = 0
            self.box_gone_by_key = by_key
        self.box_up = up
        if up:
            self.see({"error box"})

    def see(self, kinds):
        """Notes what the program has shown; a first sighting moves the warm-up point on."""
        program = self.program
        new = set(kinds) - program.seen
        if not new:
            return
        program.seen |= new
        program.last_first_sighting = program.events
        if program.baseline is not None:
            log(f"first {', '.join(sorted(new))} after {program.events} events: "
                "memory measured again from its warm-up point")
            program.baseline = None
            program.peak = None

    def note_focus(self, focus):
        """A key pressed while the X input focus is on the main window may close it."""
        if focus == self.program.main.id:
            self.main_reached = True

    def note_pointer(self):
        """A button pressed or released over the main window's frame may close it."""
        frame = self.xs.frame_of(self.program.main)
        if frame is not None and self.xs.top_level_under_pointer() == frame:
            self.main_reached = True

    def main_gone(self):
        """True when the process has ended or its main window is no longer managed."""
        return self.program.process.poll() is not None or not any(
            window.id == self.program.main.id for window, _ in self.windows())

    def watch_box_for(self, seconds):
        deadline = time.monotonic() + seconds
        while True:
            self.look_at_box(by_key=True)
            if time.monotonic() >= deadline:
                return
            time.sleep(0.015)

    def finish_run(self):
        """The main window has gone or the process has ended: waits for the end and judges it."""
        program = self.program
        went = time.monotonic()
        if not program.exits_within(EXIT_SECONDS):
            raise Failure(f"the main window has gone and the program was still running "
                          f"{EXIT_SECONDS:.0f} s later")
        exit_seconds = time.monotonic() - went
        status = program.process.returncode
        report = program.sanitizer_report()
        if report:
            raise Failure("sanitizer report:\n" + report)
        if status < 0:
            raise Failure(f"the program crashed (signal {-status})\n" + program.stderr_tail())
        if status != 0:
            raise Failure(f"the program exited with status {status}\n" + program.stderr_tail())
        if not self.main_reached:
            raise Failure("the program ended, and no input reached its main window after it last "
                          "showed another window")
        self.finish_memory_check()
        log(f"program run {self.runs} ended by closing its main window after "
            f"{program.events} events (its exit took {exit_seconds:.1f} s)")

    def check_answers(self):
        windows = self.windows()
        for window, title in windows:
            if title == MAIN_TITLE and not self.xs.ping(window, ANSWER_SECONDS):
                if not self.program.exits_within(EXIT_SECONDS):
                    raise Failure(f"no answer over X to a ping within {ANSWER_SECONDS:.0f} s")
                return
        app = self.program.application()
        if app is None:
            if not self.program.exits_within(EXIT_SECONDS):
                raise Failure("the program is not on the accessibility bus")
            return
        started = time.monotonic()
        try:
            count = app.childCount
            for index in range(count):
                app.getChildAtIndex(index).name
        except Exception as error:
            if not self.program.exits_within(EXIT_SECONDS):
                raise Failure(f"no answer over the accessibility bus: {error}")
            return
        if time.monotonic() - started > ANSWER_SECONDS:
            raise Failure(f"the accessibility bus took {time.monotonic() - started:.1f} s")

    def check_memory(self):
        program = self.program
        if sanitized(program.pid):
            return
        rss = resident_kib(program.pid)
        if rss is None:
            return
        warm = (program.events >= WARM_UP_EVENTS
                and program.events - program.last_first_sighting >= SETTLE_EVENTS)
        if not warm:
            return
        if program.baseline is None:
            program.baseline = rss
            log(f"warm after {program.events} events: resident memory {rss} KiB")
            return
        program.peak = max(program.peak or rss, rss)
        if rss - program.baseline > MEMORY_GROWTH_KIB:
            raise Failure(f"resident memory grew from {program.baseline} KiB to {rss} KiB "
                          f"({rss - program.baseline} KiB) after warm-up")

    def finish_memory_check(self):
        program = self.program
        if program.baseline is not None and program.peak is not None:
            self.memory_checked.append((program.events, program.baseline, program.peak))

    # --- Acting -------------------------------------------------------------------------------

    def record(self, text):
        self.history.append(text)
        del self.history[:-40]
        kind = text.split()[0]
        self.counts[kind] = self.counts.get(kind, 0) + 1

    def press_keys(self, keys, hold):
        for key in keys:
            # A press counts as a new key for the answer box unless the error box has the X input
            # focus and takes it. The window list alone says too little: it still names a box
            # that has just gone, or not yet one that has just come. The focus is read before and
            # after the press: a window that closes in between hands it on.
            self.look_at_box()
            box = self.error_box()
            focus = self.xs.input_focus()
            new = not (box is not None and focus == box.id)
            self.note_focus(focus)
            self.xs.key(key, True)
            self.held.append(("key", key))
            self.note_focus(self.xs.input_focus())
            if new:
                self.presses_since_box_gone += 1
        self.watch_box_for(hold)
        for key in reversed(keys):
            self.xs.key(key, False)
            self.held.remove(("key", key))
        # A box that comes back at the release shows a moment later; one slower than this is seen
        # at the next event's first look, before its keys count as new.
        self.watch_box_for(0.03)

    def human_hold(self):
        return self.rng.uniform(0.02, 0.09)  # a child mashing keys

    def point_in(self, client, rect=None):
        x, y, w, h = client
        if rect is None:
            return x + self.rng.randrange(w), y + self.rng.randrange(h)
        left, top, width, height = rect
        return (x + left + self.rng.randrange(max(1, width // 4), max(2, 3 * width // 4)),
                y + top + self.rng.randrange(max(1, height // 4), max(2, 3 * height // 4)))

    def press_button(self, button):
        self.note_pointer()
        self.xs.button(button, True)
        self.held.append(("button", button))

    def release_button(self, button):
        self.note_pointer()
        self.xs.button(button, False)
        self.held.remove(("button", button))

    def click_at(self, x, y, button=1, hold=None):
        self.xs.move(x, y)
        self.press_button(button)
        time.sleep(hold if hold is not None else self.human_hold())
        self.release_button(button)
        time.sleep(0.03)

    def drag(self, start, end):
        self.xs.move(*start)
        self.press_button(1)
        steps = self.rng.randrange(3, 10)
        for step in range(1, steps + 1):
            self.xs.move(start[0] + (end[0] - start[0]) * step / steps,
                         start[1] + (end[1] - start[1]) * step / steps)
            time.sleep(0.02)
        self.release_button(1)
        time.sleep(0.03)

    def title_bar_close(self, window):
        """Clicks the close button at the right end of the window's title bar."""
        (x, y, w, _), (_, right, top, _) = self.xs.geometry(window)
        if top <= 0:
            return False
        self.click_at(x + w + right - top // 2 - 2, y - top // 2)
        return True

    def right_answer_keys(self):
        """The digits of the answer to the problem the practice window shows, read as a screen
        reader reads the focused answer box's name."""
        app = self.program.application()
        for window in play.children(app):
            try:
                if window.name != "れんしゅう":
                    continue
                stack = [window]
                while stack:
                    node = stack.pop()
                    if node.getState().contains(pyatspi.STATE_FOCUSED) and \
                            node.getRole() == pyatspi.ROLE_TEXT:
                        repeat = re.fullmatch(r"(\d+) たす (\d+) は", node.name)
                        combination = re.fullmatch(r"(\d+) と いくつ で (\d+)", node.name)
                        if repeat:
                            return list(str(int(repeat[1]) + int(repeat[2])))
                        if combination:
                            return list(str(int(combination[2]) - int(combination[1])))
                        return None
                    stack.extend(c for c in play.children(node) if c is not None)
            except Exception:
                return None
        return None

    @staticmethod
    def control_at(title, client, x, y):
        for name, (left, top, width, height) in CONTROLS.get(title, {}).items():
            if 0 <= x - client[0] - left < width and 0 <= y - client[1] - top < height:
                return name
        return None

    def random_key(self):
        pool = self.rng.choices(["digits", "letters", "special", "function"],
                                weights=[40, 25, 30, 5])[0]
        return self.rng.choice(self.keys[pool])

    def one_event(self):
        """Plays one event."""
        windows = self.windows()
        self.look_at_box(windows)
        titles = {title for _, title in windows}
        self.see(titles & set(WINDOW_TITLES))
        active_id = self.xs.active()
        active = next(((w, t) for w, t in windows if w.id == active_id), None)
        child_open = bool(titles & {PRACTICE_TITLE, SHEET_TITLE}) or self.box_up
        on_main = not child_open
        if child_open:
            self.main_reached = False  # whatever reached it before, the program went on

        if active is None:
            # Nothing of the program has the keyboard: a child brings a window back.
            shown = [w for w, t in windows if t not in (MAIN_TITLE, PAD_TITLE)] or \
                [w for w, t in windows if t != PAD_TITLE]
            if shown:
                window = self.rng.choice(shown)
                self.xs.activate(window)
                self.record("restore (no active window)")
                time.sleep(0.2)
            return
        window, title = active
        client, _ = self.xs.geometry(window)
        choice = self.rng.choices(
            ["key", "combo", "hold", "answer", "click", "control", "drag", "minimise",
             "titleclose", "rightclick"],
            weights=[40, 8, 2, 10 if title == PRACTICE_TITLE else 0, 8,
                     40 if on_main else 8, 3, 1, 1.5 if not on_main else 0.15, 1])[0]

        if choice == "key":
            key = self.random_key()
            if on_main and key in ("Return", "KP_Enter", "space") and self.rng.random() < 0.5:
                key = "Tab"  # on the main window these keys close it from BitBtn1; less often
            self.record(f"key {key} in {title}")
            self.press_keys([key], self.human_hold())
        elif choice == "combo":
            modifier = self.rng.choice(MODIFIERS)
            key = self.random_key()
            if on_main and modifier == "Alt_L" and key in ("c", "F4") and self.rng.random() < 0.9:
                key = "s"
            self.record(f"combo {modifier}+{key} in {title}")
            self.press_keys([modifier, key], self.human_hold())
        elif choice == "hold":
            key = self.random_key()
            if on_main and key in ("Return", "KP_Enter", "space"):
                key = "Tab"
            self.record(f"hold {key} in {title}")
            self.press_keys([key], self.rng.uniform(0.6, 1.5))
        elif choice == "answer":
            keys = self.right_answer_keys()
            if keys is None:
                self.record(f"answer (none readable) in {title}")
                return
            self.record(f"answer {''.join(keys)} in {title}")
            for key in keys:
                self.press_keys([key], self.human_hold())
        elif choice in ("click", "rightclick"):
            x, y = self.point_in(client)
            button = 1 if choice == "click" else 3
            if on_main and button == 1 and self.control_at(title, client, x, y) in CLOSING_CONTROLS:
                return
            self.record(f"{choice} at {x - client[0]},{y - client[1]} in {title}")
            self.click_at(x, y, button)
        elif choice == "control":
            controls = CONTROLS.get(title)
            if not controls:
                return
            names = list(controls)
            weights = [0.3 if n in CLOSING_CONTROLS else 1 for n in names]
            name = self.rng.choices(names, weights=weights)[0]
            x, y = self.point_in(client, controls[name])
            self.record(f"control {name} in {title}")
            self.click_at(x, y)
        elif choice == "drag":
            start = self.point_in(client)
            end = self.point_in(client)
            self.record(f"drag {start[0] - client[0]},{start[1] - client[1]} to "
                        f"{end[0] - client[0]},{end[1] - client[1]} in {title}")
            self.drag(start, end)
        elif choice == "minimise":
            self.record(f"minimise {title}")
            self.xs.minimise(window)
            time.sleep(self.rng.uniform(0.2, 0.6))
            self.record(f"restore {title}")
            self.xs.activate(window)
            time.sleep(0.2)
        elif choice == "titleclose":
            self.record(f"titleclose {title}")
            if self.title_bar_close(window):
                time.sleep(0.1)

    # --- The run ------------------------------------------------------------------------------

    def release_held(self):
        for kind, what in reversed(self.held):
            try:
                if kind == "key":
                    self.xs.key(what, False)
                else:
                    self.xs.button(what, False)
            except Exception:
                pass
        self.held = []

    def end_program(self):
        """Closes every window of the program as a person would and checks its exit."""
        deadline = time.monotonic() + 20
        while not self.main_gone() and time.monotonic() < deadline:
            windows = self.windows()
            box = self.error_box(windows)
            target = box or next((w for w, t in windows if t in (PRACTICE_TITLE, SHEET_TITLE)),
                                 None) or next((w for w, t in windows if t == MAIN_TITLE), None)
            if target is not None:
                self.xs.client_message(target, "_NET_CLOSE_WINDOW", [X.CurrentTime, 2])
                if target.id == self.program.main.id:
                    self.main_reached = True
            time.sleep(0.5)
        if not self.main_gone():
            raise Failure("the main window was still there 20 s after the monkey began closing "
                          "the program's windows")
        self.finish_run()

    def run(self):
        self.start()
        played = 0
        while played < self.args.events:
            began = time.monotonic()
            self.one_event()
            if self.history:
                kind = self.history[-1].split()[0]
                self.seconds[kind] = self.seconds.get(kind, 0.0) + time.monotonic() - began
            played += 1
            self.program.events += 1
            time.sleep(self.rng.uniform(0.0, 0.02))
            if self.main_gone():
                self.finish_run()
                self.start()
                continue
            if played % ALIVE_EVERY == 0:
                self.check_answers()
            if played % MEMORY_EVERY == 0:
                self.check_memory()
            if self.args.shots and played % self.args.shot_every == 0:
                screenshot(os.path.join(self.args.shots, f"monkey-{played:06d}.png"))
            if played % 250 == 0:
                rss = resident_kib(self.program.pid)
                log(f"{played} events, run {self.runs}, resident {rss} KiB")
        self.check_answers()
        self.check_memory()
        self.end_program()
        if (not self.sanitized and not self.memory_checked
                and self.args.events >= WARM_UP_EVENTS + SETTLE_EVENTS + 2 * MEMORY_EVERY):
            raise Failure("resident memory never checked: no program run lasted past its "
                          "warm-up point")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    parser.add_argument("outdir")
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--events", type=int, default=2000)
    parser.add_argument("--shots", default=None, help="a folder for a screenshot now and then")
    parser.add_argument("--shot-every", type=int, default=100)
    args = parser.parse_args()
    if args.seed is None:
        args.seed = int.from_bytes(os.urandom(4), "little")
    log(f"monkey seed {args.seed}, {args.events} events "
        f"(replay: monkey.py PROGRAM OUTPUT_DIR --seed {args.seed} --events {args.events})")
    Atspi.set_timeout(int(ANSWER_SECONDS * 1000), int(START_SECONDS * 1000))

    workdir = tempfile.mkdtemp(prefix="monkey-")
    monkey = Monkey(args, workdir)
    started = time.monotonic()
    play.stop_on_sigterm(Failure)
    try:
        monkey.run()
    except Exception as error:
        signal.signal(signal.SIGTERM, signal.SIG_IGN)
        monkey.release_held()
        log(f"FAIL (seed {args.seed}): {error}")
        log("last events:\n  " + "\n  ".join(monkey.history))
        shot = os.path.join(args.outdir, "monkey-failure.png")
        if screenshot(shot):
            log(f"screenshot: {shot}")
        if monkey.program is not None and monkey.program.process.poll() is None:
            monkey.program.process.kill()
            monkey.program.process.wait(timeout=5)
        log(f"the program's standard error: {workdir}")
        return 1
    seconds = time.monotonic() - started
    log("events by kind (count, mean ms): " + ", ".join(
        f"{kind} {count} {1000 * monkey.seconds.get(kind, 0) / count:.0f}"
        for kind, count in sorted(monkey.counts.items())))
    for events, baseline, peak in monkey.memory_checked:
        log(f"memory checked over a run of {events} events: warm {baseline} KiB, "
            f"highest later {peak} KiB")
    if monkey.sanitized:
        log("memory not checked: a sanitizer build")
    elif not monkey.memory_checked:
        log("memory not checked: too few events for a warm-up")
    if monkey.box_returns_after_mouse:
        log(f"note: {monkey.box_returns_after_mouse} time(s) the error box came back with no new "
            "key after a mouse or window action")
    log(f"PASS (seed {args.seed}): {args.events} events in {seconds:.0f} s "
        f"({args.events / seconds:.1f} per second), {monkey.runs} program run(s)")
    shutil.rmtree(workdir, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
