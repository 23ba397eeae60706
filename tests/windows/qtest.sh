#!/bin/sh
# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a cross-built Qt Test executable under Wine on the offscreen platform and shows its log.
# Wine hands the program neither QT_* variables nor, for a Qt Test program, its standard output,
# so the platform goes on the command line and the log through a file.
# usage: qtest.sh TEST.exe [TEST ARGS...]
test=$1
shift
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
wine "$test" -platform offscreen -o "$log,txt" "$@" || status=$?
cat "$log"
exit "$status"
