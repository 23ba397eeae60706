#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program's releases, written once in releases.txt, in the forms the packages carry.

releases.txt lists the releases, the newest first: a line "VERSION YYYY-MM-DD", then the release's
notes indented by two spaces, one item per paragraph (a blank line between items). The newest
version is the program's: the top-level CMakeLists.txt reads it, and everything the build names
a version in follows from there.

usage: releases.py changelog RELEASES OUT MAINTAINER   the Debian changelog (revision 1)
       releases.py metainfo RELEASES TEMPLATE OUT      @RELEASES@ in TEMPLATE as <release> elements
       releases.py version RELEASES                    the newest version
"""
import datetime
import html
import re
import sys
import textwrap

HEADER = re.compile(r"^(\d+\.\d+\.\d+) (\d{4}-\d{2}-\d{2})$")


def read(path):
    """[(version, date, [item, ...])], the newest first. ValueError on a line out of the form."""
    releases = []
    with open(path, encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            line = line.rstrip("\n")
            header = HEADER.match(line)
            if header:
                datetime.date.fromisoformat(header.group(2))
                releases.append((header.group(1), header.group(2), [""]))
            elif line.startswith("  ") and releases:
                items = releases[-1][2]
                items[-1] = (items[-1] + " " + line.strip()).strip()
            elif not line.strip() and releases:
                if releases[-1][2][-1]:
                    releases[-1][2].append("")
            else:
                raise ValueError(f"{path}:{number}: neither 'VERSION DATE' nor an indented note")
    for version, _, items in releases:
        if items and not items[-1]:
            items.pop()
        if not items:
            raise ValueError(f"{path}: release {version} has no notes")
    if not releases:
        raise ValueError(f"{path}: no release")
    return releases


def changelog(releases, maintainer):
    entries = []
    for version, date, items in releases:
        when = datetime.datetime.fromisoformat(date + "T12:00:00+00:00")
        notes = "\n".join(textwrap.fill(item, 76, initial_indent="  * ",
                                        subsequent_indent="    ") for item in items)
        entries.append(f"fuwariko ({version}-1) unstable; urgency=medium\n\n{notes}\n\n"
                       f" -- {maintainer}  {when.strftime('%a, %d %b %Y %H:%M:%S %z')}\n")
    return "\n".join(entries)


def metainfo(releases, template):
    elements = []
    for version, date, items in releases:
        paragraphs = "\n".join(f"        <p>{html.escape(item, quote=False)}</p>" for item in items)
        elements.append(f'    <release version="{version}" date="{date}">\n'
                        f"      <description>\n{paragraphs}\n      </description>\n"
                        f"    </release>")
    if template.count("@RELEASES@") != 1:
        raise ValueError("the metainfo template needs one @RELEASES@ line")
    return re.sub(r"^[ \t]*@RELEASES@[ \t]*$", lambda _: "\n".join(elements), template,
                  flags=re.M)


def main(argv):
    if len(argv) == 3 and argv[1] == "version":
        print(read(argv[2])[0][0])
    elif len(argv) == 5 and argv[1] == "changelog":
        with open(argv[3], "w", encoding="utf-8") as out:
            out.write(changelog(read(argv[2]), argv[4]))
    elif len(argv) == 5 and argv[1] == "metainfo":
        with open(argv[3], encoding="utf-8") as template:
            text = metainfo(read(argv[2]), template.read())
        with open(argv[4], "w", encoding="utf-8") as out:
            out.write(text)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
