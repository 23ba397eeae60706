#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The source zip from a small git checkout of two files, in each of the states a build meets it
in: as cloned; with every file's status time changed since the checkout (as a copy handed to
another account by chown, or a chmod, leaves it: the same content, a stale index); and with an
uncommitted change. The first two must give the same bytes as `git archive` of the last commit;
the third must carry the change.

usage: source_archive_test.py SOURCE_ARCHIVE
"""
import io
import os
import pathlib
import subprocess
import sys
import tempfile
import time
import zipfile

IDENTITY = ["-c", "user.name=test", "-c", "user.email=test@invalid"]


def git(folder, *args):
    return subprocess.run(["git", "-C", str(folder), *IDENTITY, *args], check=True,
                          capture_output=True).stdout


def make_zip(tool, folder, output):
    result = subprocess.run([sys.executable, tool, str(folder), "src", str(output)],
                            capture_output=True, text=True)
    if result.returncode != 0:
        raise AssertionError(f"source_archive.py failed:\n{result.stderr}")
    return output.read_bytes()


def main():
    tool = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as temp:
        temp = pathlib.Path(temp)
        origin = temp / "origin"
        origin.mkdir()
        (origin / "main.cpp").write_text("int main() { return 0; }\n")
        (origin / "README.md").write_text("ふわりこ\n")
        git(origin, "init", "-q")
        git(origin, "add", ".")
        git(origin, "commit", "-q", "-m", "first")

        def case(name, prepare, check):
            checkout = temp / name
            git(temp, "clone", "-q", "--no-local", str(origin), str(checkout))
            prepare(checkout)
            try:
                check(checkout, make_zip(tool, checkout, temp / f"{name}.zip"))
            except AssertionError as error:
                failures.append(f"{name}: {error}")

        def same_as_last_commit(checkout, data):
            expected = git(checkout, "archive", "--format=zip", "--prefix=src/", "HEAD")
            if data != expected:
                raise AssertionError("the zip is not the last commit's archive")

        def status_times_changed(checkout):
            # Status times have a resolution of the file system's clock: a later second is
            # surely another time.
            time.sleep(1.1)
            for path in checkout.iterdir():
                if path.is_file():
                    os.chmod(path, path.stat().st_mode)

        def edited(checkout):
            (checkout / "main.cpp").write_text("int main() { return 1; }\n")

        def carries_the_edit(checkout, data):
            with zipfile.ZipFile(io.BytesIO(data)) as archive:
                if archive.read("src/main.cpp") != b"int main() { return 1; }\n":
                    raise AssertionError("the uncommitted change is not in the zip")

        case("cloned", lambda checkout: None, same_as_last_commit)
        case("status-times-changed", status_times_changed, same_as_last_commit)
        case("edited", edited, carries_the_edit)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
