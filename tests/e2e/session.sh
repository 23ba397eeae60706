# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Shared by the real-window tests (sourced): polling with a deadline and the AT-SPI bus of a private
# D-Bus session.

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
