#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The dependency check on planted includes: each case adds one file to a small tree laid out
like the program's, under the real app/dependencies.txt, and the check must pass the clean tree
and fail exactly the planted include.

usage: check_includes_test.py SOURCE_DIR
"""
import pathlib
import shutil
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent

# Files every tree has: one header in each of the folders that the cases include.
BASE = {
    'app/look/fonts.h': '#include <QFont>\n',
    'app/windows/mainwindow.h': '#include "look/fonts.h"\n#include "levels.h"\n',
    'app/platform/web/clipchunks.h': '#include "speech/clipbook.h"\n',
    'app/speech/clipbook.h': '#include <QByteArray>\n',
    'drill/levels.h': '#include <cstdint>\n',
}

# (what the case plants, the file, its text, whether the check must fail)
CASES = [
    ('a clean tree', 'app/program/program.cpp',
     '#include "windows/mainwindow.h"\n#include "program.moc"\n', False),
    ('an upward include', 'app/look/style.cpp', '#include "windows/mainwindow.h"\n', True),
    ("another target's folder", 'app/platform/linux/voice.cpp',
     '#include "platform/web/clipchunks.h"\n', True),
    ('a flat name from app/', 'app/widgets/controls.cpp', '#include "fonts.h"\n', True),
    ('the rules where they may not go', 'app/speech/speech.cpp', '#include "levels.h"\n', True),
    ('Qt in the rules', 'drill/random.h', '#include <QString>\n', True),
    ('a header that is not there', 'app/windows/modal.cpp', '#include "look/colours.h"\n', True),
    ('a folder the table lacks', 'app/extras/helper.cpp', '#include <vector>\n', True),
]


def run_check(source_dir, planted, text):
    with tempfile.TemporaryDirectory() as scratch:
        root = pathlib.Path(scratch)
        (root / 'app').mkdir()
        shutil.copy(source_dir / 'app' / 'dependencies.txt', root / 'app' / 'dependencies.txt')
        for name, body in {**BASE, planted: text}.items():
            path = root / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(body, encoding='utf-8')
        result = subprocess.run([sys.executable, HERE / 'check_includes.py', root],
                                capture_output=True, text=True)
        return result.returncode, result.stdout


def main():
    source_dir = pathlib.Path(sys.argv[1])
    failures = 0
    for what, planted, text, must_fail in CASES:
        status, output = run_check(source_dir, planted, text)
        names_it = planted in output
        ok = (status != 0 and names_it) if must_fail else status == 0
        print(f'{"ok  " if ok else "FAIL"} {what}: exit {status}')
        if not ok:
            print(output)
            failures += 1
    print(f'{len(CASES) - failures} passed, {failures} failed')
    sys.exit(1 if failures else 0)


if __name__ == '__main__':
    main()
