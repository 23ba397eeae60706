# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The play of play.py on a Wayland compositor (sway): the program runs as a native Wayland client,
keys come through the virtual-keyboard protocol (wtype), screenshots through grim, and the windows
are read through AT-SPI as on X11.

usage: play_wayland.py PROGRAM OUTPUT_DIR     (run_wayland.sh sets up sway and the buses first)

What differs from X11: the compositor has no pointer, so the test sheet is opened with Tab and
Enter, and the panel buttons ("閉じる", "さいてん"), which take no keyboard focus, are pressed
through their accessible action, as a switch or a screen reader presses them. Each window is also
checked against the compositor's view of it as it opens: the toplevel's app id is the desktop
entry's name, the window floats at its fixed size in the centre of the output, and a resize asked
of the compositor leaves that size unchanged. With the input method fcitx5 given to the program
(QT_IM_MODULE=fcitx, as run_wayland.sh does for FUWARIKO_E2E_IM=fcitx5), the answer box must be
fcitx5's focused input context before the first answer, so that the play's keys pass through it.
"""

import json
import os
import subprocess
import sys
import time

import pyatspi

import play
from play import Failure, Fatal, log, wait_for

HERE = os.path.dirname(os.path.abspath(__file__))
import places  # noqa: E402  (the windows' fixed places)

DESKTOP_ENTRY = os.path.join(HERE, "..", "..", "packaging", "linux",
                             "io.github.fuwariko.Fuwariko.desktop")
MODIFIERS = {"shift", "ctrl", "alt", "logo"}

# The accessible name of each window, its caption (the toplevel's title) and its client size.
WINDOWS = {
    name: (title, *places.client_size(title))
    for name, title in (("ふわりこ計算練習", "MainForm"), ("れんしゅう", "RensyuForm"),
                        ("テスト", "Form3"))
}


class WtypeInput:
    """Keys through wtype's virtual keyboard; a new keyboard's keymap reaches the program only
    after a moment, so every call waits 200 ms before its first key."""

    platform = "wayland"
    can_point = False

    def press(self, *keys):
        args = ["wtype", "-s", "200"]
        for key in keys:
            args += ["-M", key] if key in MODIFIERS else ["-P", key]
        args += ["-s", str(int(play.KEY_HOLD * 1000))]
        for key in reversed(keys):
            args += ["-m", key] if key in MODIFIERS else ["-p", key]
        subprocess.run(args, check=True, timeout=10)
        time.sleep(0.05)

    def click(self, node):
        action = node.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if "Press" in names:
            index = names.index("Press")
        elif "press" in names:
            index = names.index("press")
        else:
            raise Failure(f"'{play.name(node)}' has no press action, only {names}")
        action.doAction(index)

    def screenshot(self, path):
        subprocess.run(["grim", path], timeout=15, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def swaymsg(*args):
    result = subprocess.run(["swaymsg", "-r", *args], check=True, timeout=10,
                            capture_output=True, text=True)
    return json.loads(result.stdout)


def views(node):
    if node.get("pid") is not None and node.get("type") in ("con", "floating_con"):
        yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from views(child)


def output_rect():
    outputs = [o for o in swaymsg("-t", "get_outputs") if o.get("active")]
    if len(outputs) != 1:
        raise Failure(f"expected one active output, sway has {len(outputs)}")
    return outputs[0]["rect"]


def desktop_entry_id():
    return os.path.basename(DESKTOP_ENTRY)[: -len(".desktop")]


def check_window(pid, accessible_name, shots):
    """The compositor's view of a window that has just opened."""
    title, width, height = WINDOWS[accessible_name]

    def view():
        found = [v for v in views(swaymsg("-t", "get_tree"))
                 if v["pid"] == pid and v.get("name") == title]
        return found[0] if found else None

    try:
        found = wait_for(f"sway to show the toplevel '{title}'", view)
    except Failure as error:
        raise Fatal(str(error))
    problems = []
    if found.get("app_id") != desktop_entry_id():
        problems.append(f"app id '{found.get('app_id')}', the desktop entry is "
                        f"'{desktop_entry_id()}'")
    if found["type"] != "floating_con":
        problems.append("it is tiled, not floating at its own size")
    # geometry: the program's own surface, whatever frame the compositor draws around it.
    size = (found["geometry"]["width"], found["geometry"]["height"])
    if size != (width, height):
        problems.append(f"its size is {size[0]} x {size[1]}, not {width} x {height}")
    # sway centres a new floating window, its border included, on the output; the title bar is
    # counted in a moment after the window first appears in the tree.
    out = output_rect()
    offset = None
    deadline = time.monotonic() + 3
    while True:
        rect = found["rect"]
        offset = (rect["x"] + rect["width"] / 2 - (out["x"] + out["width"] / 2),
                  rect["y"] + rect["height"] / 2 - (out["y"] + out["height"] / 2))
        if max(abs(offset[0]), abs(offset[1])) <= 1 or time.monotonic() > deadline:
            break
        time.sleep(0.1)
        found = wait_for(f"sway to show the toplevel '{title}'", view)
    if max(abs(offset[0]), abs(offset[1])) > 1:
        problems.append(f"its centre is {offset[0]:+.0f}, {offset[1]:+.0f} from the output's")
    # A fixed window keeps its size whatever the compositor is asked. sway does enlarge the frame
    # (the program stands centred in it); the frame is given its size back afterwards.
    container = f"[con_id={found['id']}]"
    swaymsg(container, "resize", "set", str(width + 200), str(height + 100))
    time.sleep(0.5)
    resized = wait_for("the window in sway's tree again", view)
    size = (resized["geometry"]["width"], resized["geometry"]["height"])
    if size != (width, height):
        problems.append(f"a resize to {width + 200} x {height + 100} made it {size[0]} x {size[1]}")
    # sway's answer for the frame and its resize command count the title bar differently: the
    # frame is set once, then corrected by what is left over.
    frame = (found["window_rect"]["width"], found["window_rect"]["height"])
    asked = (rect["width"], rect["height"])
    for _ in range(3):
        swaymsg(container, "resize", "set", str(asked[0]), str(asked[1]))
        time.sleep(0.2)
        now = wait_for("the window in sway's tree again", view)["window_rect"]
        if (now["width"], now["height"]) == frame:
            break
        asked = (asked[0] + frame[0] - now["width"], asked[1] + frame[1] - now["height"])
    swaymsg(container, "move", "position", "center")
    if problems:
        raise Fatal(f"'{title}' on sway: " + "; ".join(problems))
    log(f"sway: '{title}' app id {found['app_id']}, floating {width} x {height}, centred, "
        "keeps its size")
    if shots:
        time.sleep(0.5)
        subprocess.run(["grim", os.path.join(shots, f"wayland-{title}.png")], timeout=15,
                       check=True)


class CheckedScreen(play.Screen):
    """The screen of play.py; a window found for the first time is checked on the compositor."""

    def __init__(self, pid, shots):
        super().__init__(pid)
        self.checked = set()
        self.shots = shots

    def window(self, window_name):
        found = super().window(window_name)
        if found is not None and window_name in WINDOWS and window_name not in self.checked:
            self.checked.add(window_name)
            check_window(self.pid, window_name, self.shots)
        return found


def fcitx5_contexts():
    result = subprocess.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.fcitx.Fcitx5", "/controller",
         "org.fcitx.Fcitx.Controller1.DebugInfo"], check=True, timeout=10, capture_output=True,
        text=True)
    return result.stdout


def through_fcitx5(screen, user, practice, box):
    """The answer box is fcitx5's focused input context, reached through the Qt frontend, so every
    key of the play from here on goes through the input method and comes back from it."""
    wait_for("the answer box as fcitx5's focused input context", lambda: any(
        "program:fuwariko" in line and "frontend:dbus" in line and "focus:1" in line
        for line in fcitx5_contexts().splitlines()))
    log("fcitx5: the answer box is its focused input context (Qt frontend, over D-Bus)")


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    shots = os.environ.get("FUWARIKO_E2E_SHOTS")
    im = through_fcitx5 if os.environ.get("QT_IM_MODULE") == "fcitx" else None
    return play.run(WtypeInput(), sys.argv[1], sys.argv[2], seconds=120,
                    screen=lambda pid: CheckedScreen(pid, shots), first_answer=im)


if __name__ == "__main__":
    sys.exit(main())
