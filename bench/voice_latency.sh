#!/bin/bash
# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The time from a problem showing to its first sound: the real-audio plays (tests/e2e/voice.py on
# Linux, tests/windows/play_wine_voice.py under Wine), each run RUNS times, with the figure each
# prints: from the release of the key that brings a new problem (under Wine from just before its
# press, 120 ms earlier) to the utterance's first sound in the recording of a PulseAudio null
# sink's monitor. A measurement, not a judgement: the plays'
# pass or fail is the tests'.
# usage: bench/voice_latency.sh [RUNS] [BUILD_DIR] [WINDOWS_BUILD_DIR]
set -euo pipefail
runs=${1:-3}
build=$(realpath "${2:-build}")
here=$(cd "$(dirname "$0")" && pwd)
windows=${3:-}
for run in $(seq "$runs"); do
    echo "Linux, run $run:"
    FUWARIKO_E2E_SECONDS=160 "$here/../tests/e2e/run.sh" "$build/app/fuwariko" "$build" voice.py \
        --latency 2>/dev/null | grep -E "first sound after the key's release|FAIL" || true
    if [ -n "$windows" ]; then
        windows=$(realpath "$windows")
        echo "Wine, run $run:"
        FUWARIKO_E2E_SECONDS=200 "$here/../tests/e2e/run.sh" "$windows/fuwariko.exe" "$windows" \
            ../windows/play_wine_voice.py 2>/dev/null |
            grep -E "first sound after the key's press|FAIL" || true
    fi
done
