# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Shared by the real-window tests (sourced): polling with a deadline, the AT-SPI bus of a private
# D-Bus session, and the player run within the session's time bound. The sourcing script sets
# `here` to its own folder.

# The players import the helpers that tests/lib/ holds for every test folder (beside this folder,
# or the session account's copy of it). Only that folder: the programs a play starts inherit the
# path, and Orca would take this folder's orca.py for its own package.
PYTHONPATH=$(cd "$here/../lib" && pwd)
export PYTHONPATH

# wait_until WHAT COMMAND...: runs COMMAND every 50 ms until it succeeds, for up to 30 s (a loaded
# machine starts things slowly); fails with "WHAT did not come up".
wait_until() {
    local what=$1
    shift
    for _ in $(seq 600); do
        if "$@" >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.05
    done
    echo "$what did not come up" >&2
    return 1
}

# Starts the accessibility bus in the current D-Bus session and waits for it; its process id is
# appended to the array pids.
start_atspi_bus() {
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    pids+=($!)
    wait_until "the AT-SPI bus" dbus-send --session --print-reply --dest=org.a11y.Bus \
        /org/a11y/bus org.a11y.Bus.GetAddress
}

# Stops every process in the array pids and waits for them.
stop_all() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
}

# run_player SHOT COMMAND...: runs the player COMMAND and returns its exit status. The session's
# time bound ends at FUWARIKO_E2E_END (seconds since the epoch, set by the first stage); a player
# still running STOP_SECONDS before it is stopped while the display still shows the program: the
# screen is saved as SHOT through the function screenshot (defined by the caller), the player is
# sent SIGTERM, on which it prints its failure report and exits, and it is killed if it has not
# ended 10 s later.
STOP_SECONDS=20
run_player() {
    local shot=$1
    shift
    "$@" &
    local player=$!
    local now left
    printf -v now '%(%s)T' -1
    left=$((${FUWARIKO_E2E_END:?} - STOP_SECONDS - now))
    sleep $((left > 0 ? left : 0)) &
    local timer=$!
    local ended status=0
    wait -n -p ended "$player" "$timer" || status=$?
    if [ "$ended" = "$player" ]; then
        kill "$timer" 2>/dev/null || true
        wait "$timer" 2>/dev/null || true
        return "$status"
    fi
    echo "the session's time bound ends in ${STOP_SECONDS} s: the play is stopped"
    if screenshot "$shot"; then
        echo "screenshot: $shot"
    else
        echo "no screenshot could be taken"
    fi
    kill -TERM "$player" 2>/dev/null || true
    for _ in $(seq 100); do
        kill -0 "$player" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$player" 2>/dev/null || true
    status=0
    wait "$player" || status=$?
    return $((status == 0 ? 1 : status))
}
