#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the static site of the web page from the built program and the page's templates:
index.html, the licence page, the web app manifest with its icons, the service worker that keeps
every file of this build, the program's .js and .wasm with Qt's loader, the voice's chunks of
samples in voice/ (fetched when first wanted, kept by the worker as they are fetched), and beside
each text and code file its gzip and brotli forms for servers that send precompressed files. The
program's source, which the licence page links, is in source/: the worker leaves it out of what it
keeps, as a visit does not need it.

Every file the page fetches that a new build may change, but for the pages a visitor opens by
their names (index.html, licence.html), the worker (sw.js) and the manifest, is named by a hash of
its contents (fuwariko.HASH.wasm, icon-48.HASH.png; the voice's chunks are so named already): a
server may keep those for good, and a new build is always new names. The pages, the manifest and
the worker name them so."""

import argparse
import gzip
import hashlib
import html
import json
import math
import shutil
import subprocess
from pathlib import Path

# What the page fits into the browser's view (index.html): the largest window frame (the sheet's
# 786 and the practice window's 561 client pixels with the page's frame round them, 4 pixels of
# border and a 22-pixel title bar, and a pixel of room on each side) and the number pad as the
# program lays it out (widgets/padlayout.h): 11 keys, its margin and gap; and the side that a key
# wants on the screen, in CSS pixels after the page's scale, at the least and where there is room.
# A browser does not say how large its CSS pixel is; the densest tablets that schools have, iPads
# of 264 device pixels per inch at two device pixels to the CSS pixel, have 132 CSS pixels to the
# inch, and there 12 mm are 63 CSS pixels and 15 mm 78. Any coarser screen shows them larger.
DENSEST_CSS_PIXELS_PER_INCH = 264 / 2
KEY_MILLIMETRES = (12, 15)
LAYOUT = {'frame': [786 + 2 * 4 + 2, 561 + 2 * 4 + 22 + 2], 'keys': 11, 'margin': 8, 'gap': 6,
          'key': [math.ceil(mm / 25.4 * DENSEST_CSS_PIXELS_PER_INCH) for mm in KEY_MILLIMETRES]}


def maskable_icon(svg):
    """The icon's SVG nested, centred at 55 % of the side, in a white square of its own."""
    inner = svg[svg.index('<svg'):]
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="58" height="58" viewBox="0 0 58 58">'
            '<rect width="58" height="58" fill="#ffffff"/>'
            + inner.replace('<svg ', '<svg x="13" y="13" ', 1) + '</svg>\n')


def hashed(path):
    """Renames the file at `path` to NAME.HASH.SUFFIX, HASH the first 16 hex digits of the SHA-256
    of its bytes (as the voice's chunks), and returns the new name."""
    digest = hashlib.sha256(path.read_bytes()).hexdigest()[:16]
    served = f'{path.stem}.{digest}{path.suffix}'
    path.rename(path.with_name(served))
    return served


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    for option in ('program', 'templates', 'out', 'version', 'qt-source', 'qt-licence', 'licences',
                   'font-licence', 'font-notice', 'icon', 'rsvg', 'brotli', 'source-archive',
                   'voice-chunks', 'voice-credit'):
        parser.add_argument('--' + option, required=True)
    args = parser.parse_args()
    program = Path(args.program)
    templates = Path(args.templates)
    out = Path(args.out)
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)

    for name in (program.name, program.with_suffix('.wasm').name, 'qtloader.js'):
        shutil.copyfile(program.parent / name, out / name)
    # The chunk table is built into the program; the chunks are named by their contents.
    chunks = Path(args.voice_chunks)
    voice = sorted(path.name for path in chunks.iterdir() if path.suffix == '.pcm')
    (out / 'voice').mkdir()
    for name in voice:
        shutil.copyfile(chunks / name, out / 'voice' / name)
    for size in (48, 180, 192, 512):
        subprocess.run([args.rsvg, '-w', str(size), '-h', str(size), '-b', 'white',
                        '-o', str(out / f'icon-{size}.png'), args.icon], check=True)
    # The maskable icon, which a launcher may cut to a circle of 80 % of its side: the whole
    # picture (a square) inside that circle, at 55 % of the side, on white.
    maskable = out / 'icon-maskable.svg'
    maskable.write_text(maskable_icon(Path(args.icon).read_text(encoding='utf-8')), encoding='utf-8')
    subprocess.run([args.rsvg, '-w', '512', '-h', '512', '-b', 'white',
                    '-o', str(out / 'icon-maskable-512.png'), str(maskable)], check=True)
    maskable.unlink()

    # The hashed names, each file's plain name to the one it is served by. The program's script
    # names its module (it fetches it itself when the page does not hand it one): it names the
    # hashed one, and is hashed with that name in it.
    names = {}
    wasm = program.with_suffix('.wasm').name
    names[wasm] = hashed(out / wasm)
    script = (out / program.name).read_text(encoding='utf-8')
    if script.count(f'"{wasm}"') != 1:
        raise SystemExit(f'{program.name} does not name "{wasm}" once')
    (out / program.name).write_text(script.replace(f'"{wasm}"', f'"{names[wasm]}"'),
                                    encoding='utf-8')
    for name in (program.name, 'qtloader.js') + tuple(
            path.name for path in sorted(out.glob('icon-*.png'))):
        names[name] = hashed(out / name)

    def named(page):
        """`page` with every plain name it quotes turned into its hashed name."""
        for plain, served in names.items():
            page = page.replace(f'"{plain}"', f'"{served}"').replace(f"'{plain}'", f"'{served}'")
        return page

    def text(path):
        return html.escape(Path(path).read_text(encoding='utf-8', errors='replace'))

    qt_version = args.qt_source.split('+')[0].split('-')[0]
    licence = (templates / 'licence.html').read_text(encoding='utf-8')
    for key, value in {
        '@VERSION@': args.version,
        '@QT_VERSION@': qt_version,
        '@QT_SOURCE@': html.escape(args.qt_source),
        '@GPL@': text(Path(args.licences) / 'GPL-3.0-or-later.txt'),
        '@LGPL@': text(args.qt_licence),
        '@CCBYSA@': text(Path(args.licences) / 'CC-BY-SA-4.0.txt'),
        '@FONTNOTICE@': text(args.font_notice),
        '@FONT@': text(args.font_licence),
        '@SOURCE_ARCHIVE@': html.escape(Path(args.source_archive).name),
        '@VOICECREDIT@': text(args.voice_credit),
        '@CCBY@': text(Path(args.licences) / 'CC-BY-3.0.txt'),
    }.items():
        licence = licence.replace(key, value)
    licence = licence.replace('@PROGRAM_FILES@', f'{names[program.name]}、{names[wasm]}')
    licence = licence.replace('@WASM@', names[wasm])
    (out / 'licence.html').write_text(named(licence), encoding='utf-8')

    wasm_size = (out / names[wasm]).stat().st_size
    index = (templates / 'index.html').read_text(encoding='utf-8')
    index = index.replace('@LAYOUT@', json.dumps(LAYOUT)).replace('@WASM_SIZE@', str(wasm_size))
    (out / 'index.html').write_text(named(index), encoding='utf-8')
    manifest = (templates / 'manifest.webmanifest').read_text(encoding='utf-8')
    (out / 'manifest.webmanifest').write_text(named(manifest), encoding='utf-8')

    # The worker's cache is named by everything it keeps, so that a new build is a new worker; the
    # voice's chunks it keeps as they are fetched, and drops those of earlier builds. index.html is
    # hashed as it stands before its build's name is written into it.
    kept = sorted(path for path in out.iterdir() if path.is_file())
    files = ['./'] + [path.name for path in kept]
    digest = hashlib.sha256()
    for path in kept:
        digest.update(path.name.encode() + b'\0' + path.read_bytes())
    for name in voice:
        digest.update(b'voice/' + name.encode() + b'\0')
    # The page carries its build's name too, written in after the hash: the worker checks that the
    # page it keeps is its build's, and the page tells the worker which build runs.
    build = f'fuwariko-{args.version}-{digest.hexdigest()[:16]}'
    index = (out / 'index.html').read_text(encoding='utf-8')
    (out / 'index.html').write_text(index.replace('@BUILD@', build), encoding='utf-8')
    worker = (templates / 'sw.js').read_text(encoding='utf-8')
    worker = worker.replace('@VERSION@', build)
    worker = worker.replace('@FILES@', json.dumps(files))
    worker = worker.replace('@VOICE@', json.dumps(voice))
    (out / 'sw.js').write_text(worker, encoding='utf-8')
    (out / 'source').mkdir()
    shutil.copyfile(args.source_archive, out / 'source' / Path(args.source_archive).name)

    for path in sorted(out.iterdir()):
        if path.is_file() and path.suffix in ('.html', '.js', '.wasm', '.webmanifest'):
            with open(path, 'rb') as source, gzip.GzipFile(
                    path.with_name(path.name + '.gz'), 'wb', compresslevel=9, mtime=0) as packed:
                shutil.copyfileobj(source, packed)
            subprocess.run([args.brotli, '-q', '11', '-f', '-o', str(path) + '.br', str(path)],
                           check=True)


if __name__ == '__main__':
    main()
