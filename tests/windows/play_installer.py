# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The installer under Wine, as a parent uses it on a child's account: installed silently (/S)
into a fresh Wine prefix without administrator rights, the program started from where it was
installed and its main window shown, then removed silently by the uninstaller that the list of
installed apps names.

usage: play_installer.py SETUP.exe OUTPUT_DIR     (tests/e2e/run.sh sets up the display first)

Checked: the program, its font and licences in the user's own programs folder; the Start-menu
shortcut "ふわりこ計算練習"; the uninstall entry (name, version, uninstaller) under the current
user's key; the installed program's main window, and Alt+C ending it with status 0; after the
silent uninstall and the next start of Windows (which deletes the uninstaller's temporary copy),
no file that the install added is left, no folder but that copy's emptied one in the temporary
folder, and no uninstall entry.
"""

import os
import subprocess
import sys
import time

from play_wine import MAIN, Failure, Screen, check_client, end_by_alt_c, log, run

NAME = "ふわりこ計算練習"
KEY = r"HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Uninstall\Fuwariko"


def files_under(root):
    found = set()
    for folder, dirs, files in os.walk(root):
        for entry in dirs + files:
            found.add(os.path.relpath(os.path.join(folder, entry), root))
    return found


def wine(env, *args, timeout=120):
    result = subprocess.run(["wine", *args], env=env, capture_output=True, timeout=timeout)
    subprocess.run(["wineserver", "--wait"], env=env, timeout=timeout)
    return result


def registry_entry(env):
    """The uninstall entry as regedit exports it (UTF-16, so the Japanese name survives), or
    None when there is none."""
    exported = os.path.join(env["WINEPREFIX"], "entry.reg")
    if os.path.exists(exported):
        os.remove(exported)
    wine(env, "regedit", "/E", "Z:" + exported.replace("/", "\\"), KEY)
    if not os.path.exists(exported):
        return None
    with open(exported, "rb") as file:
        text = file.read().decode("utf-16")
    os.remove(exported)
    return text if "DisplayName" in text else None


def play(setup, outdir, env):
    drive = os.path.join(env["WINEPREFIX"], "drive_c")
    before = files_under(drive)

    result = wine(env, setup, "/S")
    if result.returncode != 0:
        raise Failure(f"the silent install ended with status {result.returncode}")
    user = os.path.join(drive, "users", os.environ.get("USER") or "root")
    if not os.path.isdir(user):
        user = next(os.path.join(drive, "users", u) for u in os.listdir(os.path.join(drive, "users"))
                    if u != "Public")
    installed = os.path.join(user, "AppData", "Local", "Programs", "Fuwariko")
    for part in ["fuwariko.exe", "uninstall.exe", "licence.txt", "fonts/fuwariko-gothic.ttf",
                 "licences/GPL-3.0-or-later.txt", "licences/Qt-LGPL-3.0-only.txt",
                 "licences/IPA-font.txt", "licences/Fuwariko-Gothic.txt",
                 "licences/CC-BY-SA-4.0.txt", "licences/CC-BY-3.0.txt", "licences/voice.txt"]:
        if not os.path.isfile(os.path.join(installed, part)):
            raise Failure(f"the install has no {part} in the user's programs folder")
    shortcut = os.path.join(user, "AppData", "Roaming", "Microsoft", "Windows", "Start Menu",
                            "Programs", f"{NAME}.lnk")
    if not os.path.isfile(shortcut):
        raise Failure(f"no Start-menu shortcut {NAME}")
    entry = registry_entry(env)
    if entry is None:
        raise Failure("no uninstall entry in the list of installed apps")
    for value in [f'"DisplayName"="{NAME}"', '"DisplayVersion"="1.', '"UninstallString"=',
                  "uninstall.exe", '"QuietUninstallString"=']:
        if value not in entry:
            raise Failure(f"the uninstall entry lacks {value!r}:\n{entry}")
    log(f"installed {len(files_under(drive) - before)} files and folders; shortcut and entry made")

    process = subprocess.Popen(["wine", os.path.join(installed, "fuwariko.exe")], env=env)
    screen = Screen()
    main = screen.wait_window(MAIN[0], seconds=60)
    time.sleep(0.5)
    check_client(screen, main, MAIN)
    screen.screenshot(os.path.join(outdir, "wine-installed.png"))
    end_by_alt_c(screen, main, process, "the installed program")
    log("the installed program showed its main window and ended with status 0")

    result = wine(env, os.path.join(installed, "uninstall.exe"), "/S")
    if result.returncode != 0:
        raise Failure(f"the silent uninstall ended with status {result.returncode}")
    # The uninstaller runs from a copy in the temporary folder and returns at once.
    deadline = time.monotonic() + 30
    while os.path.exists(installed) and time.monotonic() < deadline:
        time.sleep(0.2)
    subprocess.run(["wineserver", "--wait"], env=env, timeout=60)
    # Its copy is deleted at the next start of Windows, as the uninstaller asks of the system.
    subprocess.run(["wineboot", "--restart"], env=env, timeout=120,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run(["wineserver", "--wait"], env=env, timeout=60)
    added = files_under(drive) - before
    left = sorted(p for p in added if not os.path.isdir(os.path.join(drive, p)))
    if left:
        raise Failure("the uninstall left behind: " + ", ".join(left))
    # Only the emptied folder of that copy may stay (the system removes a folder at the start
    # only when it is empty by then, and it empties it in the same step).
    temp = os.path.relpath(os.path.join(user, "Temp"), drive)
    folders = sorted(p for p in added if os.path.dirname(p) != temp)
    if folders:
        raise Failure("the uninstall left folders behind: " + ", ".join(folders))
    if registry_entry(env) is not None:
        raise Failure("the uninstall entry is still listed")
    log("uninstalled: nothing of the program's is left, and no uninstall entry")


if __name__ == "__main__":
    sys.exit(run(play, __doc__))
