#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The version check on planted disagreements: the build's own files must pass, and a copy with
one place out of step (a release added but not built, a changelog, metainfo, manual page,
README or the web page's licence page left at another version or with other notes) must fail.
The licence page is a small one of two notices, each naming the package it is in, as the site's
page does.

usage: version_check_test.py VERSION_CHECK RELEASES VERSION CHANGELOG.gz METAINFO MANUAL README
"""
import gzip
import pathlib
import shutil
import subprocess
import sys
import tempfile


def main():
    check, releases, version, changelog, metainfo, manual, readme = sys.argv[1:8]
    files = {"releases": releases, "changelog": changelog, "metainfo": metainfo,
             "manual": manual, "readme": readme}

    def gz(change):
        return lambda data: gzip.compress(change(gzip.decompress(data)), mtime=0)

    def text(old, new):
        return lambda data: data.replace(old.encode(), new.encode(), 1)

    def notice(named):
        return f"<p>ふわりこ計算練習 {named} のページ</p>\n"

    newer = "9.9.9 2027-01-01\n  A release written down but not built.\n\n"
    # (case, the file changed, the change to its bytes, whether the check must fail)
    cases = [
        ("the build's files", None, None, False),
        ("a newer release than the build's", "releases", lambda data: newer.encode() + data, True),
        ("the changelog at another version", "changelog", gz(text(f"({version}-1)", "(0.9.0-1)")),
         True),
        ("the changelog with another date", "changelog", gz(text(" 2026 ", " 2025 ")), True),
        ("the metainfo with other notes", "metainfo", text("First release", "A release"), True),
        ("the metainfo at another version", "metainfo",
         text(f'version="{version}"', 'version="0.9.0"'), True),
        ("the manual page at another version", "manual",
         text(f'"fuwariko {version}"', '"fuwariko 0.9.0"'), True),
        ("the README naming another version", "readme",
         text(f"fuwariko-{version}-setup.exe", "fuwariko-0.9.0-setup.exe"), True),
        ("the licence page's second notice at another version", "licence",
         lambda data: (notice(version) + notice("0.9.0")).encode(), True),
        ("the licence page naming no version", "licence", lambda data: b"<p></p>\n", True),
    ]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        for number, (case, name, change, faulty) in enumerate(cases):
            folder = pathlib.Path(work) / str(number)
            folder.mkdir()
            paths = {}
            for key, source in files.items():
                paths[key] = folder / f"{key}-{pathlib.Path(source).name}"
                shutil.copyfile(source, paths[key])
            paths["licence"] = folder / "licence.html"
            paths["licence"].write_text(notice(version) * 2, encoding="utf-8")
            if name:
                changed = change(paths[name].read_bytes())
                if changed == paths[name].read_bytes():
                    failures.append(f"{case}: nothing to plant in {paths[name].name}")
                paths[name].write_bytes(changed)
            run = subprocess.run(
                [sys.executable, check, "--releases", paths["releases"], "--version", version,
                 "--changelog", paths["changelog"], "--metainfo", paths["metainfo"],
                 "--manual", paths["manual"], "--readme", paths["readme"],
                 "--licence-page", paths["licence"]],
                capture_output=True, text=True)
            failed = run.returncode != 0
            print(f"{case}: {'fails' if failed else 'passes'}")
            if failed != faulty:
                failures.append(f"{case}: the check {'failed' if failed else 'passed'}\n"
                                f"{run.stdout}{run.stderr}")
    if failures:
        sys.exit("FAIL: " + "\n".join(failures))
    print("PASS")


if __name__ == "__main__":
    main()
