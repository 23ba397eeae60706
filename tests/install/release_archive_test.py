#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The release's archive writer: two copies of one small folder, made at different times with
different file times and modes from umask, in folders of different names, must give the same
bytes; a missing folder must fail and leave no archive (the release would otherwise publish an
empty site).

usage: release_archive_test.py RELEASE_ARCHIVE
"""
import os
import pathlib
import subprocess
import sys
import tempfile
import zipfile


def archive(tool, folder, output):
    return subprocess.run([sys.executable, tool, str(folder), str(output), "site"],
                          capture_output=True, text=True,
                          env=dict(os.environ, SOURCE_DATE_EPOCH="1765000000"))


def main():
    tool = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as temp:
        temp = pathlib.Path(temp)
        for name, when, mode in (("first", 1_700_000_000, 0o644), ("second-run", 1_760_000_000,
                                                                   0o600)):
            folder = temp / name
            (folder / "voice").mkdir(parents=True)
            for path, data in (("index.html", "<!doctype html>\n"), ("voice/0.bin", "\0\1\2"),
                               ("a.js", "x")):
                (folder / path).write_text(data)
                os.chmod(folder / path, mode)
                os.utime(folder / path, (when, when))
            result = archive(tool, folder, temp / f"{name}.zip")
            if result.returncode != 0:
                failures.append(f"{name}: failed: {result.stderr}")
        if not failures:
            first, second = (temp / "first.zip").read_bytes(), (temp / "second-run.zip").read_bytes()
            if first != second:
                failures.append("two copies of one folder gave different archives")
            with zipfile.ZipFile(temp / "first.zip") as made:
                names = made.namelist()
            if names != ["site/a.js", "site/index.html", "site/voice/0.bin"]:
                failures.append(f"the entries are not the files in the order of their names: {names}")

        missing = archive(tool, temp / "not-built", temp / "missing.zip")
        if missing.returncode == 0 or (temp / "missing.zip").exists():
            failures.append("a missing folder was archived as if it were an empty site")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
