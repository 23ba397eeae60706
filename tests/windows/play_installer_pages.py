# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The installer under Wine page by page, as a parent goes through it: not silent, every page
answered by keys at a person's pace, to the installed program started from the last page, and
then the uninstaller's pages the same way.

usage: play_installer_pages.py SETUP.exe OUTPUT_DIR DIALOG_FIT.exe SCALE FONT
    (tests/e2e/run.sh sets up the display first)
  SCALE: the display's scale in per cent (100, 150).
  FONT: "windows", the installer's Gothic "ＭＳ Ｐゴシック" as Japanese Windows has it (IPAPGothic,
  which keeps its widths, stands in under that name), or "wide", the fixed-width IPAGothic in its
  place, as Wine's own Japanese set-up puts it, and as wide as the Gothics that stand in for it
  on a Windows without it.

Each page is read through DIALOG_FIT.exe (tests/windows/dialog_fit.cpp), which lists the page's
controls with their texts and says whether each text is whole in its control. The play: the
welcome page (Enter), the licence page (Enter: "同意する"), the list of parts (Down to the desktop
shortcut, Space ticks it, and the list must show it ticked; Enter), the folder page as it comes
(Enter: "インストール"; the files must land in the user's own programs folder), the last page,
with the program's start ticked (Enter: "完了"). The program, the source and the Start-menu and
desktop shortcuts must be there, and the installed program's main window must come, with its
size at the display's scale, and go on Alt+C. Then the uninstaller from the installed folder: its confirmation page
(Enter: "アンインストール"), its end (Enter: "閉じる"), and neither the folder nor a shortcut
left. A page that does not come within its time, a text cut on any page, or a step that does not
take fails the play, with the screen in OUTPUT_DIR/e2e-failure.png; every page's screenshot goes
to OUTPUT_DIR as installer-SCALE-FONT-N-PAGE.png.
"""

import os
import subprocess
import sys
import tempfile
import time

import play_wine
from play_wine import MAIN, Failure, Screen, check_client, log, run

NAME = "ふわりこ計算練習"
FACE = "ＭＳ Ｐゴシック"  # the installer's dialog font, from its Japanese language file
# What stands in for it: the proportional IPAPGothic has its widths, the fixed-width IPAGothic is
# wider (it is what Wine's own Japanese set-up takes for it).
STAND_IN = {"windows": "IPAPGothic", "wide": "IPAGothic"}
POINTS = "9"
PAGE_SECONDS = 60  # a fresh prefix's first start of the installer takes its time on a busy machine
FIT = None


class Page:
    def __init__(self, lines):
        self.lines = lines

    def has(self, text):
        return any(line.endswith(": " + text) for line in self.lines)

    def has_line(self, kind, text):
        return any(f" {kind}" in line and line.endswith(": " + text) for line in self.lines)

    def cut(self):
        return [line for line in self.lines if line.startswith("CUT ")]

    def item_state(self, text):
        for line in self.lines:
            if " tree item state " in line and line.endswith(": " + text):
                return int(line.split(" tree item state ")[1].split()[0])
        return None


def read_page(env):
    """The installer's current page as dialog_fit.exe lists it, or None while there is none."""
    try:
        result = subprocess.run(["wine", FIT, FACE, POINTS], env=env, capture_output=True,
                                timeout=30)
    except subprocess.TimeoutExpired:
        return None
    if result.returncode == 2:
        return None
    lines = result.stdout.decode("utf-8", "replace").splitlines()
    return Page(lines) if lines and lines[-1].endswith(" cut") else None


def wait_page(env, what, test, seconds=PAGE_SECONDS):
    deadline = time.monotonic() + seconds
    page = None
    while time.monotonic() < deadline:
        page = read_page(env)
        if page is not None and test(page):
            return page
        time.sleep(0.3)
    seen = "no installer window" if page is None else "\n".join(page.lines)
    raise Failure(f"the {what} page did not come within {seconds} s; last seen:\n{seen}")


class Pages:
    """Each page waited for, checked whole, shot, and answered."""

    def __init__(self, env, screen, outdir, tag):
        self.env, self.screen, self.outdir, self.tag = env, screen, outdir, tag
        self.count = 0

    def reach(self, what, test, seconds=PAGE_SECONDS):
        page = wait_page(self.env, what, test, seconds)
        time.sleep(0.5)  # the page drawn, not only created
        page = read_page(self.env) or page
        self.count += 1
        shot = os.path.join(self.outdir, f"installer-{self.tag}-{self.count}-{what}.png")
        self.screen.screenshot(shot)
        if page.cut():
            raise Failure(f"on the {what} page a text is cut:\n" + "\n".join(page.cut()))
        log(f"{what} page: {len(page.lines) - 2} texts whole")
        return page

    def key(self, *names):
        for name in names:
            self.screen.key(name)
            time.sleep(0.3)


def user_folder(env):
    users = os.path.join(env["WINEPREFIX"], "drive_c", "users")
    name = os.environ.get("USER") or "root"
    if os.path.isdir(os.path.join(users, name)):
        return os.path.join(users, name)
    return next(os.path.join(users, u) for u in os.listdir(users) if u != "Public")


def shortcuts(user):
    """The program's shortcuts: in the Start menu (found by name under AppData, as the menu's
    folders are named in Windows' language) and on the desktop (a link into the play's home, as
    are the user's other shell folders)."""
    found = sorted(os.path.relpath(os.path.join(folder, name), user)
                   for folder, _, files in os.walk(os.path.join(user, "AppData"))
                   for name in files if name == f"{NAME}.lnk")
    if os.path.isfile(os.path.join(user, "Desktop", f"{NAME}.lnk")):
        found.append(os.path.join("Desktop", f"{NAME}.lnk"))
    return found


def install(setup, pages, env):
    process = subprocess.Popen(["wine", setup], env=env)
    pages.reach("welcome", lambda p: p.has(f"{NAME}のセットアップ") and p.has("次へ(&N) >"))
    pages.key("Return")
    pages.reach("licence", lambda p: p.has("同意する(&A)"))
    pages.key("Return")
    shortcut = "デスクトップにショートカット"
    page = pages.reach("components", lambda p: p.item_state(shortcut) is not None)
    unticked = page.item_state(shortcut)
    pages.key("Down", "space")
    ticked = wait_page(env, "ticked shortcut",
                       lambda p: p.item_state(shortcut) not in (None, unticked), seconds=10)
    log(f"desktop shortcut ticked (state {unticked} to {ticked.item_state(shortcut)})")
    pages.key("Return")
    pages.reach("folder", lambda p: p.has("インストール(&I)"))
    pages.key("Return")
    page = pages.reach("finish", lambda p: p.has("完了(&F)") and p.has(f"{NAME} を実行(&R)"))
    if not page.has_line("check box state 1", f"{NAME} を実行(&R)"):
        raise Failure("the last page does not offer the program's start ticked")
    pages.key("Return")
    process.wait(timeout=60)
    if process.returncode != 0:
        raise Failure(f"the installer ended with status {process.returncode}")


def start_program(pages, scale):
    screen = pages.screen
    main = screen.wait_window(MAIN[0], seconds=60)
    time.sleep(0.5)
    if scale == 100:
        check_client(screen, main, MAIN)
    else:
        # The program follows the display's scale: its fixed size, scaled and rounded.
        geometry = main.get_geometry()
        width, height = (round(n * scale / 100) for n in MAIN[1:])
        if abs(geometry.width - width) > 1 or abs(geometry.height - height) > 1:
            raise Failure(f"the main window is {geometry.width}x{geometry.height} at {scale} %, "
                          f"not {width}x{height}")
    pages.count += 1
    shot = f"installer-{pages.tag}-{pages.count}-started.png"
    screen.screenshot(os.path.join(pages.outdir, shot))
    screen.wait_active(main)
    screen.key("c", modifier="alt")
    screen.wait_window(MAIN[0], present=False, seconds=20)
    log("the program the last page started showed its main window, and Alt+C ended it")


def uninstall(installed, pages, env):
    process = subprocess.Popen(["wine", os.path.join(installed, "uninstall.exe")], env=env)
    pages.reach("uninstall", lambda p: p.has("アンインストール") and p.has("キャンセル"))
    pages.key("Return")
    pages.reach("uninstalled", lambda p: p.has("閉じる(&C)") and p.has("完了"))
    pages.key("Return")
    process.wait(timeout=60)
    # The uninstaller runs from a copy of itself in the temporary folder, which removes the
    # folder once it has ended.
    deadline = time.monotonic() + 30
    while os.path.exists(installed) and time.monotonic() < deadline:
        time.sleep(0.2)


def play(setup, outdir, env, scale, font):
    # Wine's own links into the desktop (launchers in the home folder) are not what is tested,
    # and the home is the build account's: both off.
    env = dict(env, WINEDLLOVERRIDES=env["WINEDLLOVERRIDES"] + ";winemenubuilder.exe=d")
    dpi = 96 * scale // 100
    settings = [[r"HKCU\Control Panel\Desktop", "LogPixels", "REG_DWORD", str(dpi)]]
    settings.append([r"HKCU\Software\Wine\Fonts\Replacements", FACE, "REG_SZ", STAND_IN[font]])
    for key, value, kind, data in settings:
        subprocess.run(["wine", "reg", "add", key, "/v", value, "/t", kind, "/d", data, "/f"],
                       env=env, check=True, capture_output=True, timeout=60)
    subprocess.run(["wineserver", "--wait"], env=env, timeout=60)
    log(f"display at {dpi} dpi, {STAND_IN[font]} as {FACE}")

    screen = Screen()
    pages = Pages(env, screen, outdir, f"{scale}-{font}")
    install(setup, pages, env)
    user = user_folder(env)
    installed = os.path.join(user, "AppData", "Local", "Programs", "Fuwariko")
    version = os.path.basename(setup).split("-")[1]  # fuwariko-VERSION-setup.exe
    for part in ["fuwariko.exe", "uninstall.exe", f"source/fuwariko-{version}-source.zip"]:
        if not os.path.isfile(os.path.join(installed, part)):
            raise Failure(f"the install has no {part} in the user's programs folder")
    links = shortcuts(user)
    if len(links) != 2 or not links[-1].startswith("Desktop"):
        raise Failure(f"the install made the shortcuts {links}, not one in the Start menu and one "
                      "on the desktop")
    log("installed, with the Start-menu and desktop shortcuts and the source")
    start_program(pages, scale)
    uninstall(installed, pages, env)
    left = shortcuts(user)
    if os.path.exists(installed):
        left.append(os.path.relpath(installed, user))
    if left:
        raise Failure("the uninstall left " + ", ".join(left))
    log("uninstalled by its pages: the folder and both shortcuts are gone")


def main():
    global FIT
    if len(sys.argv) != 6 or sys.argv[4] not in ("100", "150") or sys.argv[5] not in (
            "windows", "wide"):
        print(__doc__, file=sys.stderr)
        return 2
    FIT = os.path.abspath(sys.argv[3])
    scale, font = int(sys.argv[4]), sys.argv[5]
    # A home of the play's own for Wine: a fresh prefix links its user folders to the home's.
    home = tempfile.mkdtemp(prefix="fuwariko-home-")
    os.environ["HOME"] = home
    del sys.argv[3:]
    # The whole play within the session's bound (run.sh stops a player 20 s before it).
    play_wine.PLAY_SECONDS = int(os.environ.get("FUWARIKO_E2E_SECONDS", "100")) - 25
    try:
        return run(lambda setup, outdir, env: play(setup, outdir, env, scale, font), __doc__)
    finally:
        subprocess.run(["rm", "-rf", home])


if __name__ == "__main__":
    sys.exit(main())
