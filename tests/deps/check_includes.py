#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails on an #include that goes against the program's dependency table (app/dependencies.txt).

usage: check_includes.py SOURCE_DIR

Every C++ file under SOURCE_DIR/app and SOURCE_DIR/drill belongs to the deepest folder of the
table that holds it. A quoted include names a file from app/ ("look/fonts.h"), which must exist
and lie in that folder or in one it may include, or a header of the rules by its bare name
("levels.h"), which only folders that may include drill name; a moc file is its own. The rules
include nothing but each other, Qt nothing at all.
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
SOURCES = ('.h', '.cpp', '.in')


def read_table(path):
    table = {}
    for line in path.read_text(encoding='utf-8').splitlines():
        line = line.split('#', 1)[0].split()
        if line:
            table[line[0]] = set(line[1:])
    return table


def folder_of(relative, table):
    """The deepest folder of the table that holds `relative` (a path from the source dir)."""
    parts = relative.split('/')
    if parts[0] == 'drill':
        return 'drill'
    for depth in range(len(parts) - 1, 1, -1):
        candidate = '/'.join(parts[1:depth])
        if candidate in table:
            return candidate
    return None


def problems(source_dir):
    table = read_table(source_dir / 'app' / 'dependencies.txt')
    app = source_dir / 'app'
    drill_headers = {p.name for p in (source_dir / 'drill').glob('*.h')}
    found = []
    checked = 0
    for path in sorted(list(app.rglob('*')) + list((source_dir / 'drill').rglob('*'))):
        if path.suffix not in SOURCES or not path.is_file():
            continue
        relative = path.relative_to(source_dir).as_posix()
        folder = folder_of(relative, table)
        if folder is None:
            found.append(f'{relative}: in no folder of app/dependencies.txt')
            continue
        checked += 1
        allowed = table[folder] | {folder}
        text = path.read_text(encoding='utf-8')
        for match in INCLUDE.finditer(text):
            kind, name = match.groups()
            line = text.count('\n', 0, match.start()) + 1
            where = f'{relative}:{line}: {folder} includes "{name}"'
            if kind == '<':
                if folder == 'drill' and name[:1] == 'Q':
                    found.append(f'{where}, but the rules use no Qt')
                continue
            if name.endswith('.moc'):
                continue
            if '/' not in name:
                if name not in drill_headers:
                    found.append(f'{where}: name a program header from app/, a rules header bare')
                elif 'drill' not in allowed:
                    found.append(f'{where}, but {folder} may not include the rules')
                continue
            if not (app / name).is_file():
                found.append(f'{where}: no such file under app/')
                continue
            target = folder_of('app/' + name, table)
            if target not in allowed:
                found.append(f'{where}, from {target}, which it may not include')
    if checked == 0:
        found.append(f'no sources found under {app}')
    return found, checked


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    found, checked = problems(pathlib.Path(sys.argv[1]))
    for problem in found:
        print(problem)
    if found:
        print(f'FAIL: {len(found)} include(s) against app/dependencies.txt')
        sys.exit(1)
    print(f'every include of {checked} files follows app/dependencies.txt')


if __name__ == '__main__':
    main()
