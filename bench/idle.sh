#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Idle cost with the practice window open and its one-second timer running: the program's CPU use
# and its wake-ups per second (context switches of all its threads) over a measured interval.
#   bench/idle.sh [seconds] [program]     defaults: 60, build/app/fuwariko
# Needs Xvfb, openbox and xdotool.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
program="${2:-build/app/fuwariko}"

display=:90
while [ -e "/tmp/.X${display#:}-lock" ]; do display=":$(( ${display#:} + 1 ))"; done
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
sleep 1
openbox >/dev/null 2>&1 &
wm=$!
sleep 1
"$program" >/dev/null 2>&1 &
pid=$!
trap 'kill $pid $wm $xvfb 2>/dev/null || true' EXIT

key() { xdotool keydown "$1"; sleep 0.12; xdotool keyup "$1"; sleep 0.3; }
xdotool search --sync --onlyvisible --name '^MainForm$' >/dev/null
sleep 1
key Return          # the focus starts on the repeat practice's start button
xdotool search --sync --onlyvisible --name '^RensyuForm$' >/dev/null
sleep 0.5
key 1               # a first answer key starts the clock (a wrong or a right answer alike)
sleep 2

ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
# Context switches per thread, as "tid count" lines. Threads come and go (Qt's pooled threads
# retire after half a minute idle), so the interval's wake-ups are summed per thread id.
switches() {
    for task in /proc/"$pid"/task/*; do
        awk -v tid="${task##*/}" '/^(voluntary|nonvoluntary)_ctxt_switches/ {sum += $2}
            END {print tid, sum}' "$task/status" 2>/dev/null || true
    done
}
hz=$(getconf CLK_TCK)
t0=$(ticks); before=$(switches); start=$(date +%s.%N)
sleep "$seconds"
t1=$(ticks); after=$(switches); end=$(date +%s.%N)
threads=$(ls /proc/"$pid"/task | wc -l)
# A thread that ended during the interval takes its last switches with it (an idle pooled
# thread's own retirement); one that began counts from zero.
s=$(awk 'NR == FNR {before[$1] = $2; next} {sum += $2 - ($1 in before ? before[$1] : 0)}
    END {print sum + 0}' <(echo "$before") <(echo "$after"))
awk -v t="$((t1 - t0))" -v s="$s" -v hz="$hz" -v a="$start" -v b="$end" -v n="$threads" \
    'BEGIN { d = b - a; printf "over %.1f s: CPU %.3f %%, %.2f wake-ups per second (%d threads)\n", d, 100 * t / hz / d, s / d, n }'
