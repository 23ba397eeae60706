#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every place that names the program's version against packaging/releases.txt: the build's
version, the Debian changelog (every release, its date and notes), the metainfo's releases, the
manual page, the version resources of Windows programs, the web page's licence page and the file
names in the README. Prints each disagreement and fails on any.

usage: version_check.py --releases RELEASES --version VERSION [--changelog CHANGELOG.gz]
           [--metainfo XML] [--manual PAGE] [--pe EXE]... [--licence-page HTML] [--readme MD]
"""
import argparse
import datetime
import gzip
import pathlib
import re
import struct
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "packaging"))
import releases as release_file  # noqa: E402


def changelog_releases(text):
    """[(version, date, [item, ...])] from a Debian changelog of revision-1 entries."""
    found = []
    for entry in re.finditer(r"^fuwariko \(([^)]+)-1\) [^\n]*\n(.*?)^ -- [^\n]*?  ([^\n]+)$",
                             text, flags=re.M | re.S):
        items = [" ".join(item.split()) for item in re.split(r"^  \* ", entry.group(2),
                                                              flags=re.M) if item.strip()]
        when = datetime.datetime.strptime(entry.group(3), "%a, %d %b %Y %H:%M:%S %z")
        found.append((entry.group(1), when.date().isoformat(), items))
    return found


def metainfo_releases(path):
    found = []
    for release in ET.parse(path).getroot().iter("release"):
        items = [" ".join("".join(p.itertext()).split()) for p in release.iter("p")]
        found.append((release.get("version"), release.get("date"), items))
    return found


def pe_versions(data):
    """The fixed file version ("a.b.c.d") and every ProductVersion and FileVersion string of the
    version resources in a Windows program."""
    fixed = []
    for at in [m.start() for m in re.finditer(re.escape(struct.pack("<I", 0xFEEF04BD)), data)]:
        ms, ls = struct.unpack_from("<II", data, at + 8)
        fixed.append(f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}")
    strings = []
    for key in ("ProductVersion", "FileVersion"):
        pattern = re.escape((key + "\0").encode("utf-16-le")) + rb"(?:\0\0)*((?:[^\0].|\0[^\0])*?)\0\0"
        for match in re.finditer(pattern, data, flags=re.S):
            strings.append((key, match.group(1).decode("utf-16-le", "replace")))
    return fixed, strings


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--releases", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--changelog")
    parser.add_argument("--metainfo")
    parser.add_argument("--manual")
    parser.add_argument("--pe", action="append", default=[])
    parser.add_argument("--licence-page")
    parser.add_argument("--readme")
    args = parser.parse_args()

    wanted = release_file.read(args.releases)
    version = wanted[0][0]
    problems = []

    def agree(what, found, expected):
        print(f"{what}: {found!r}")
        if found != expected:
            problems.append(f"{what} is {found!r}, releases.txt says {expected!r}")

    agree("the build's version", args.version, version)
    if args.changelog:
        text = gzip.decompress(pathlib.Path(args.changelog).read_bytes()).decode("utf-8")
        agree("the Debian changelog", changelog_releases(text), wanted)
    if args.metainfo:
        agree("the metainfo's releases", metainfo_releases(args.metainfo), wanted)
    if args.manual:
        header = re.search(r'^\.TH \S+ \S+ \S+ "fuwariko ([^"]*)"', pathlib.Path(
            args.manual).read_text(encoding="utf-8"), flags=re.M)
        agree("the manual page's version", header.group(1) if header else None, version)
    for program in args.pe:
        fixed, strings = pe_versions(pathlib.Path(program).read_bytes())
        name = pathlib.Path(program).name
        agree(f"{name}'s fixed file version", fixed[:1], [version + ".0"])
        agree(f"{name}'s version strings", sorted({value for _, value in strings}) or None,
              [version])
    if args.licence_page:
        page = pathlib.Path(args.licence_page).read_text(encoding="utf-8")
        # Each notice on the page names the package it is in: every one must name this version.
        named = sorted(set(re.findall(r"ふわりこ計算練習 (\S+) のページ", page))) or None
        agree("the licence page's version", named, [version])
    if args.readme:
        names = sorted(set(re.findall(r"fuwariko[-_](\d+\.\d+\.\d+)",
                                      pathlib.Path(args.readme).read_text(encoding="utf-8"))))
        agree("the versions in the README's file names", names, [version])
    if problems:
        sys.exit("FAIL: " + "; ".join(problems))
    print("PASS")


if __name__ == "__main__":
    main()
