#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The site's names, as a server that keeps the hashed files for good needs them: every file of
the site but the pages opened by name, the worker and the manifest (and the program's source in
source/) is named by the hash of its contents (NAME.HASH.SUFFIX, the voice's voice/HASH.pcm,
HASH the first 16 hex digits of the SHA-256 of its bytes), and every file that the pages, the
manifest and the worker name is in the site. Prints each fault and fails on any.

usage: site_names_check.py SITE_DIR
"""
import hashlib
import json
import pathlib
import re
import sys

# What keeps its name from build to build: a server must ask for these again each time.
STABLE = {'index.html', 'licence.html', 'sw.js', 'manifest.webmanifest'}
HASHED = re.compile(r'^(?:[^/]+\.)?([0-9a-f]{16})\.[a-z0-9]+$')
# The site's own files that a page or the manifest names: src="...", href="...", fetch('...'),
# "src": "...", and the worker's list of files.
REFERENCE = re.compile(r'''(?:\b(?:src|href)=|fetch\(|"src":\s*)["']([^"'#?]+)["']''')


def site_faults(site):
    faults = []
    files = {path.relative_to(site).as_posix() for path in site.rglob('*') if path.is_file()}
    for name in sorted(files):
        if name.endswith(('.gz', '.br')) and name[:-3] in files:
            continue
        if name in STABLE or name.startswith('source/'):
            continue
        found = HASHED.match(pathlib.PurePosixPath(name).name)
        digest = hashlib.sha256((site / name).read_bytes()).hexdigest()[:16]
        if not found:
            faults.append(f'{name}: not named by a hash of its contents')
        elif found.group(1) != digest:
            faults.append(f'{name}: named {found.group(1)}, its contents hash to {digest}')
    for page in sorted(STABLE & files):
        text = (site / page).read_text(encoding='utf-8')
        named = set(REFERENCE.findall(text))
        if page == 'sw.js':
            listed = re.search(r'^const files = (\[.*\]);$', text, flags=re.M)
            if not listed:
                faults.append('sw.js: no list of the files it keeps')
                continue
            named |= set(json.loads(listed.group(1)))
        for reference in sorted(named):
            if re.match(r'^[a-z]+:', reference) or reference in ('./', ''):
                continue
            if reference.lstrip('./') not in files:
                faults.append(f'{page} names {reference}, which the site does not have')
    return faults


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    site = pathlib.Path(sys.argv[1])
    faults = site_faults(site)
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print(f'{sum(1 for path in site.rglob("*") if path.is_file())} files: the changing ones named '
          'by their contents, every name the pages and the worker give in the site')
    return 0


if __name__ == '__main__':
    sys.exit(main())
