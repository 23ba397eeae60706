#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The site's name check on planted faults: a small site laid out as make_site.py writes it must
pass, and each case's change to it must fail with exactly the faults it plants.

usage: site_names_check_test.py
"""
import hashlib
import pathlib
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from site_names_check import site_faults  # noqa: E402


def hashed(stem, suffix, data):
    return f'{stem}.{hashlib.sha256(data).hexdigest()[:16]}{suffix}'


WASM, SCRIPT, ICON = b'\0asm-one', b'var a;', b'\x89PNG-one'
CHUNK = b'samples'
NAMES = {'wasm': hashed('fuwariko', '.wasm', WASM), 'js': hashed('fuwariko', '.js', SCRIPT),
         'icon': hashed('icon-48', '.png', ICON), 'chunk': 'voice/' + hashed('', '.pcm', CHUNK)[1:]}


def base():
    return {
        NAMES['wasm']: WASM, NAMES['wasm'] + '.br': b'packed', NAMES['js']: SCRIPT,
        NAMES['icon']: ICON, NAMES['chunk']: CHUNK, 'source/fuwariko-1.0.0-source.zip': b'PK',
        'index.html': (f'<link rel="icon" href="{NAMES["icon"]}"><script src="{NAMES["js"]}">'
                       f"</script><script>fetch('{NAMES['wasm']}')</script>"
                       '<a href="licence.html">').encode(),
        'licence.html': (f'<link rel="icon" href="{NAMES["icon"]}"><a href="./">'
                         '<a href="source/fuwariko-1.0.0-source.zip">'
                         '<a href="https://www.qt.io/">').encode(),
        'manifest.webmanifest': f'{{"icons": [{{"src": "{NAMES["icon"]}"}}]}}'.encode(),
        'sw.js': (f'const files = ["./", "index.html", "{NAMES["wasm"]}", "{NAMES["js"]}"];\n'
                  ).encode(),
    }


# (what the case plants, the files it changes (None removes one), how the faults it must report
# begin, one each)
CASES = [
    ('a clean site', {}, []),
    ('a file kept under its plain name', {'qtloader.js': b'x'}, ['qtloader.js: not named']),
    ('a file changed under its old name', {NAMES['wasm']: b'\0asm-two'},
     [f'{NAMES["wasm"]}: named']),
    ('a chunk changed under its old name', {NAMES['chunk']: b'other'},
     [f'{NAMES["chunk"]}: named']),
    ('a page naming the plain name', {'index.html': b'<script src="fuwariko.js"></script>'},
     ['index.html names fuwariko.js']),
    ('the manifest naming the plain name', {'manifest.webmanifest': b'{"src": "icon-48.png"}'},
     ['manifest.webmanifest names icon-48.png']),
    ('a file the page and the worker name left out', {NAMES['js']: None},
     [f'index.html names {NAMES["js"]}', f'sw.js names {NAMES["js"]}']),
    ('the icon left out', {NAMES['icon']: None},
     [f'{page} names {NAMES["icon"]}' for page in ('index.html', 'licence.html',
                                                    'manifest.webmanifest')]),
]


def main():
    failed = 0
    for what, changes, expected in CASES:
        files = {**base(), **changes}
        with tempfile.TemporaryDirectory() as scratch:
            site = pathlib.Path(scratch)
            for name, data in files.items():
                if data is not None:
                    (site / name).parent.mkdir(parents=True, exist_ok=True)
                    (site / name).write_bytes(data)
            faults = site_faults(site)
        good = len(faults) == len(expected) and all(
            any(fault.startswith(begin) for fault in faults) for begin in expected)
        print(f'{"ok" if good else "FAIL"}: {what}: {faults or "no fault"}')
        failed += not good
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
