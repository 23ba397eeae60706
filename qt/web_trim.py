#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Leaves out of Qt's source, for the web build, the resources that every page would download and
that the program never shows. usage: qt/web_trim.py QTBASE_SOURCE_DIR

- The wasm platform plugin's own fonts (DejaVu Sans and DejaVu Sans Mono, about 1 MB, 430 KB
  brotli): the program brings its own font with every character it draws, and the plugin's font
  database starts without them when they are missing (it stops at the first file it cannot open).
- The common style's pictures of file dialogs, drives, media keys, tool and title bars (about
  330 KB of PNG, which no compression shrinks): the program shows no such thing. The message box
  icons, the dialog buttons' icons and Fusion's own pictures stay.

Each edit must find what it edits: a source that changed shape stops the build here, not later.
"""
import re
import sys
from pathlib import Path

KEPT_STYLE_PICTURES = re.compile(
    r"images/(critical|information|question|warning|standardbutton|fusion_)")


def edit(path, change):
    text = path.read_text()
    new = change(text)
    if new == text:
        sys.exit(f"{sys.argv[0]}: nothing to change in {path}")
    path.write_text(new)


def without_fonts(text):
    block = re.compile(r'qt_internal_add_resource\(QWasmIntegrationPlugin "wasmfonts".*?\n\)\n',
                       re.S)
    if not block.search(text):
        sys.exit(f"{sys.argv[0]}: the wasm plugin's font resource is not where it was")
    return block.sub("", text)


def fewer_style_pictures(text):
    start = text.find("set(qstyle_resource_files\n")
    end = text.find("\n)\n", start)
    if start < 0 or end < 0:
        sys.exit(f"{sys.argv[0]}: the common style's resource list is not where it was")
    lines = text[start:end].split("\n")
    kept = [lines[0]] + [line for line in lines[1:] if KEPT_STYLE_PICTURES.search(line)]
    if not any("critical-" in line for line in kept):
        sys.exit(f"{sys.argv[0]}: the message box icons are not in the common style's list")
    return text[:start] + "\n".join(kept) + text[end:]


def main():
    source = Path(sys.argv[1])
    edit(source / "src/plugins/platforms/wasm/CMakeLists.txt", without_fonts)
    edit(source / "src/widgets/CMakeLists.txt", fewer_style_pictures)


if __name__ == "__main__":
    main()
