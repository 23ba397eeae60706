#!/bin/sh
# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Every C++ source of the repository is as clang-format lays it out with the project's
# .clang-format. The sources are laid out by clang-format 14 (Debian 12's); other major versions
# break some lines differently, so with one of those the check is skipped (exit 77) and says so.
# usage: check_format.sh SOURCE_DIR
set -eu
cd "$1"
major=$(clang-format --version | sed -n 's/.*version \([0-9]*\).*/\1/p')
if [ "$major" != 14 ]; then
    echo "clang-format $major: the sources are laid out by clang-format 14; not checked"
    exit 77
fi
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
echo "every C++ source is laid out as .clang-format says"
