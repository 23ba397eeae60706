#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A zip of a folder that is the same bytes wherever and whenever it is made from the same files:
the entries in the order of their names, every one dated SOURCE_DATE_EPOCH (the last commit's
time; 1980-01-01, the earliest a zip can hold, without it), with the permissions 0644 or, for
executable files, 0755, and no owner, no comment and no extra fields.

usage: release_archive.py FOLDER OUTPUT.zip [PREFIX]
         Each file is stored as PREFIX/its path in FOLDER (its path alone without PREFIX).
       release_archive.py --date PATH
         Dates PATH (a file, or a folder and everything in it) SOURCE_DATE_EPOCH, as a package
         that keeps the files' times (the installer) should have them; without
         SOURCE_DATE_EPOCH it does nothing.
"""
import os
import pathlib
import sys
import time
import zipfile


def date_time():
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", 315532800))
    # A zip's times are local times without a zone: they are written as UTC.
    return time.gmtime(max(epoch, 315532800))[:6]


def write(folder, output, prefix=""):
    folder = pathlib.Path(folder)
    if not folder.is_dir():
        sys.exit(f"release_archive.py: no folder {folder} to archive")
    files = sorted(p for p in folder.rglob("*") if p.is_file())
    when = date_time()
    part = pathlib.Path(str(output) + ".part")
    with zipfile.ZipFile(part, "w") as archive:
        for path in files:
            name = path.relative_to(folder).as_posix()
            entry = zipfile.ZipInfo(f"{prefix}/{name}" if prefix else name, when)
            entry.create_system = 3  # Unix, so that the permissions below are read
            mode = 0o755 if os.access(path, os.X_OK) else 0o644
            entry.external_attr = (0o100000 | mode) << 16
            entry.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(entry, path.read_bytes(), compresslevel=9)
    os.replace(part, output)


def date(folder):
    if "SOURCE_DATE_EPOCH" not in os.environ:
        return
    epoch = int(os.environ["SOURCE_DATE_EPOCH"])
    for path in [pathlib.Path(folder), *pathlib.Path(folder).rglob("*")]:
        os.utime(path, (epoch, epoch), follow_symlinks=False)


def main(argv):
    if len(argv) == 3 and argv[1] == "--date":
        date(argv[2])
    elif len(argv) in (3, 4) and not argv[1].startswith("-"):
        write(argv[1], argv[2], argv[3] if len(argv) == 4 else "")
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
