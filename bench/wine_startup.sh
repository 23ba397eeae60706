#!/bin/bash
# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up of the Windows program under Wine: from `wine PROGRAM.exe` to its main window shown
# (mapped and visible on an X server), against the one-label yardstick cross-built with the same
# Qt, run in turn in one warm Wine prefix. Prints each run and the medians.
# usage: bench/wine_startup.sh [RUNS] [BUILD_DIR]      (BUILD_DIR: build-windows)
set -euo pipefail
runs=${1:-9}
build=$(realpath "${2:-build-windows}")
work=$(mktemp -d)
display=:93
while [ -e "/tmp/.X${display#:}-lock" ]; do display=":$(( ${display#:} + 1 ))"; done
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
trap 'wineserver -k 2>/dev/null || true; kill $wm $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 1
openbox >/dev/null 2>&1 &
wm=$!
wineboot --init >/dev/null 2>&1
wineserver -w
# A persistent wineserver, as on a desktop where Wine is already in use.
wineserver -p
one() { # exe title -> milliseconds
    local started ended pid
    started=$(date +%s%N)
    wine "$1" >/dev/null 2>&1 &
    pid=$!
    # Polled every 10 ms (xdotool's own --sync looks only once a second).
    until xdotool search --onlyvisible --name "^$2\$" >/dev/null 2>&1; do sleep 0.01; done
    ended=$(date +%s%N)
    # The Windows process runs as the .exe's own path.
    pkill -f "^$1" || true
    wait "$pid" 2>/dev/null || true
    echo $(((ended - started) / 1000000))
}
one "$build/fuwariko.exe" MainForm >/dev/null  # the first start fills the caches
program=() label=()
for _ in $(seq "$runs"); do
    program+=("$(one "$build/fuwariko.exe" MainForm)")
    label+=("$(one "$build/one_label_window.exe" one_label_window)")
done
median() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
echo "fuwariko.exe:         ${program[*]} ms, median $(median "${program[@]}")"
echo "one_label_window.exe: ${label[*]} ms, median $(median "${label[@]}")"
