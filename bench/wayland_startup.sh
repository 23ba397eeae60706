#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up on Wayland: a headless sway of its own (no screen, no input devices, software rendering,
# as the Wayland real-window test runs it), then wayland_startup_bench in it, comparing the program
# with the one-label window on the same compositor.
#
# usage: bench/wayland_startup.sh [RUNS] [BUILD_DIR]      (10 runs, build/ unless given)
# sway refuses to run as root: run as root, the session runs as the account nobody, which must be
# able to read the build tree.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-10}
build=$(realpath "${2:-build}")
for program in bench/wayland_startup_bench app/fuwariko bench/one_label_window; do
    [ -x "$build/$program" ] || {
        echo "no $build/$program (configure with -DFUWARIKO_BUILD_BENCH=ON and build)" >&2
        exit 1
    }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --inh-caps=-all --)
    chown nobody:nogroup "$work"
fi
printf 'output HEADLESS-1 resolution 1280x1024\nxwayland disable\n' >"$work/sway.config"

# Inside the session: sway, its sockets, then the benchmark.
session='
set -euo pipefail
mkdir -m 700 "$XDG_RUNTIME_DIR"
WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway -c "$HOME/sway.config" >"$HOME/sway.log" 2>&1 &
sway_pid=$!
trap "kill $sway_pid; wait $sway_pid 2>/dev/null || true" EXIT
for _ in $(seq 600); do
    SWAYSOCK=$(compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock" | head -n 1) && break
    sleep 0.05
done
[ -n "${SWAYSOCK:-}" ] || { cat "$HOME/sway.log" >&2; exit 1; }
WAYLAND_DISPLAY=$(basename "$(compgen -G "$XDG_RUNTIME_DIR/wayland-[0-9]" | head -n 1)")
export SWAYSOCK WAYLAND_DISPLAY
"$@"
'
unset DISPLAY WAYLAND_DISPLAY SWAYSOCK QT_QPA_PLATFORM QT_IM_MODULE DBUS_SESSION_BUS_ADDRESS
"${as_user[@]}" env HOME="$work" XDG_RUNTIME_DIR="$work/runtime" \
    bash -c "$session" wayland-startup \
    "$build/bench/wayland_startup_bench" "$runs" "$build/app/fuwariko" "$build/bench/one_label_window"
