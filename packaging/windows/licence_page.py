#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The licence texts of the Windows package as a window wraps them: one line per paragraph.

usage: licence_page.py SUMMARY LICENCE_TXT PAGE_TXT [TITLE FILE]...

SUMMARY holds a paragraph on each line. LICENCE_TXT (the package's licence.txt) receives it as it
is; PAGE_TXT (the installer's licence page) receives it followed by each FILE under its TITLE,
with the FILE's hard line breaks taken out: the lines of a paragraph are joined (with a space
between words, with none between Japanese characters), while a line that starts a list item or a
"Field:" line keeps its own line. Debian copyright files (each text line indented by one space,
" ." for an empty one) are read as what they hold. On the page, a line with Japanese in it has its
spaces made no-break spaces: a window that breaks lines only at spaces (Wine's) would otherwise
break before each long run of Japanese, which has none, and leave ragged lines; Japanese breaks
between any two characters anyway. Both outputs are UTF-8 with a byte-order mark
(the installer's licence page reads UTF-8 only with it) and CRLF line ends, as Windows' own
editors and the page expect.
"""

import re
import sys

# A line that begins an item of its own: "1.", "(2)", "a)", "a.", "-", "*", "第1条", "Field: ".
ITEM = re.compile(r"^(\d+(\.\d+)*[.)]|\(\w{1,3}\)|([a-zA-Z]|[ivx]{1,4})[.)]\s|[-*•]\s|第\d+条"
                  r"|[A-Za-z-]+:\s)")


def wide(character):
    """Japanese and other full-width characters, which join without a space."""
    return ord(character) >= 0x2E80


def join(left, right):
    if not left:
        return right
    if wide(left[-1]) or wide(right[0]):
        return left + right
    return left + " " + right


def debian_copyright(lines):
    if not lines or not lines[0].startswith("Format: "):
        return lines
    out = []
    for line in lines:
        if line == " .":
            out.append("")
        elif line.startswith(" "):
            out.append(line[1:])
        else:
            out.append(line)
    return out


def paragraphs(text):
    """The text's paragraphs, each a list of its lines with the hard breaks taken out."""
    found, current = [], []
    for raw in debian_copyright(text.splitlines()):
        line = raw.strip()
        if not line:
            if current:
                found.append(current)
            current = []
        elif not current or ITEM.match(line):
            current.append(line)
        else:
            current[-1] = join(current[-1], line)
    if current:
        found.append(current)
    return found


def no_break(line):
    return line.replace(" ", "\u00a0") if any(wide(c) for c in line) else line


def write(path, text):
    with open(path, "w", encoding="utf-8-sig", newline="\r\n") as out:
        out.write(text)


def main(argv):
    if len(argv) < 4 or len(argv) % 2:
        print(__doc__, file=sys.stderr)
        return 2
    summary_path, licence_path, page_path = argv[1:4]
    with open(summary_path, encoding="utf-8") as file:
        summary = file.read().strip("\n") + "\n"
    write(licence_path, summary)
    parts = ["\n".join(no_break(line) for line in summary.split("\n"))]
    pairs = argv[4:]
    for title, path in zip(pairs[0::2], pairs[1::2]):
        with open(path, encoding="utf-8") as file:
            body = paragraphs(file.read())
        parts.append("\n".join([f"――――― {title} ―――――", ""] +
                               ["\n".join(map(no_break, lines)) + "\n" for lines in body]))
    write(page_path, "\n".join(parts))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
