#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program's source as a zip, for the Windows package and the web site to carry beside the
program.

usage: source_archive.py SOURCE_DIR PREFIX OUTPUT.zip

In a git checkout the zip holds the tracked files as they are in the working tree, uncommitted
changes included (a file not yet added to git is not in it), under PREFIX/. The zip is written
again only when that content changed (its tree's id is kept in OUTPUT.zip.tree), so that a build
with nothing new packs nothing again. Outside git (a build from this zip itself) it holds every
file of SOURCE_DIR but the build folders.
"""

import os
import subprocess
import sys
import zipfile


def git(source, *args):
    # An identity of its own: "stash create" writes a commit object, and a build account may
    # have none configured.
    return subprocess.run(["git", "-C", source, "-c", "user.name=fuwariko build",
                           "-c", "user.email=build@invalid", *args],
                          check=True, capture_output=True, text=True).stdout.strip()


def from_git(source, prefix, output):
    # Files whose status times changed since the checkout (handed to another account, copied
    # with their modes) look changed until the index is refreshed, and "stash create" then
    # finds nothing to save and fails. A checkout that cannot write its index stays as it is.
    subprocess.run(["git", "-C", source, "update-index", "-q", "--refresh"],
                   capture_output=True)
    commit = git(source, "stash", "create") or git(source, "rev-parse", "HEAD")
    tree = git(source, "rev-parse", commit + "^{tree}")
    stamp = output + ".tree"
    if os.path.exists(output) and os.path.exists(stamp):
        with open(stamp) as file:
            if file.read().strip() == tree:
                return
    git(source, "archive", "--format=zip", f"--prefix={prefix}/", "-o", output + ".part", commit)
    os.replace(output + ".part", output)
    with open(stamp, "w") as file:
        file.write(tree + "\n")


def from_folder(source, prefix, output):
    with zipfile.ZipFile(output + ".part", "w", zipfile.ZIP_DEFLATED) as archive:
        for folder, dirs, files in os.walk(source):
            if folder == source:
                dirs[:] = [d for d in dirs if not d.startswith("build") and d != ".git"]
            dirs.sort()
            for name in sorted(files):
                path = os.path.join(folder, name)
                archive.write(path, os.path.join(prefix, os.path.relpath(path, source)))
    os.replace(output + ".part", output)


def main(argv):
    if len(argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    source, prefix, output = os.path.abspath(argv[1]), argv[2], os.path.abspath(argv[3])
    inside = subprocess.run(["git", "-C", source, "rev-parse", "--show-toplevel"],
                            capture_output=True, text=True)
    if inside.returncode == 0 and os.path.samefile(inside.stdout.strip(), source):
        from_git(source, prefix, output)
    else:
        from_folder(source, prefix, output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
