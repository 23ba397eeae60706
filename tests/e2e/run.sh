#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The real-window test: the built program in an X server of its own (Xvfb) with a window manager
# (openbox), a private D-Bus session and the AT-SPI accessibility bus, played by a player script
# (play.py unless named), which reads the screen through AT-SPI and types and clicks through
# xdotool as a child does.
#
# usage: run.sh PROGRAM OUTPUT_DIR [PLAYER [ARGS...]]
#   PLAYER is a script in this folder, run as PLAYER PROGRAM OUTPUT_DIR ARGS...
#   OUTPUT_DIR receives e2e-failure.png (monkey-failure.png from monkey.py) when the play fails.
#   The whole session is ended after FUWARIKO_E2E_SECONDS (100 unless set); a player still running
#   20 s before that is stopped (see run_player in session.sh), with a screenshot.
# Display numbers are tried from FUWARIKO_E2E_FIRST_DISPLAY to FUWARIKO_E2E_LAST_DISPLAY (60 to 79
# unless set); the first one that no other X server holds is taken, so runs may overlap.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)

# Second stage, inside the private D-Bus session: the accessibility bus, the window manager, the
# play.
if [ "${1:-}" = "--in-session" ]; then
    shift
    # shellcheck source=session.sh
    . "$here/session.sh"
    player=$1
    shift
    pids=()
    trap stop_all EXIT
    start_atspi_bus

    openbox >"$XDG_RUNTIME_DIR/openbox.log" 2>&1 &
    openbox=$!
    pids+=("$openbox")
    # Up once it names its check window on the root; a window manager that has ended will not come
    # up, so its own words are shown at once.
    openbox_up() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
    for _ in $(seq 600); do  # up to 30 s
        openbox_up >/dev/null 2>&1 && break
        kill -0 "$openbox" 2>/dev/null || break
        sleep 0.05
    done
    if ! openbox_up >/dev/null 2>&1; then
        echo "openbox did not come up:" >&2
        cat "$XDG_RUNTIME_DIR/openbox.log" >&2
        exit 1
    fi

    screenshot() { import -window root "$1"; }
    case "$player" in
        monkey.py) shot=$2/monkey-failure.png ;;
        *) shot=$2/e2e-failure.png ;;
    esac
    # The Debian interpreter: it has the AT-SPI bindings, whatever python3 comes first on PATH.
    status=0
    run_player "$shot" /usr/bin/python3 "$here/$player" "$@" || status=$?
    exit "$status"
fi

if [ $# -lt 2 ]; then
    echo "usage: $0 PROGRAM OUTPUT_DIR [PLAYER [ARGS...]]" >&2
    exit 2
fi
program=$1
outdir=$2
player=${3:-play.py}
shift $(($# < 3 ? $# : 3))
[ -f "$here/$player" ] || { echo "no player $player in $here" >&2; exit 2; }

missing=()
for tool in Xvfb xauth xdpyinfo xprop openbox xdotool dbus-run-session dbus-send import; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
[ -x /usr/libexec/at-spi-bus-launcher ] || missing+=(at-spi-bus-launcher)
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || missing+=(python3-pyatspi)
if [ ${#missing[@]} -gt 0 ]; then
    echo "missing for the real-window test: ${missing[*]} (./dev.sh test installs them)" >&2
    exit 1
fi
[ -x "$program" ] || { echo "no program at $program" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# A server of our own, reachable only with its cookie.
export XAUTHORITY=$work/Xauthority
touch "$XAUTHORITY"
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')

# X servers keep a lock file and a socket per display in these places; a number with either is
# taken. Another run may take the same number in between, so a server that fails to come up only
# moves the search on.
display=
for n in $(seq "${FUWARIKO_E2E_FIRST_DISPLAY:-60}" "${FUWARIKO_E2E_LAST_DISPLAY:-79}"); do
    if [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; then
        continue
    fi
    xauth -q add ":$n" . "$cookie"
    # -noreset: by default the server resets when its last client leaves, and a client that
    # connects meanwhile (the window manager, just after the check below) is turned away.
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset -auth "$XAUTHORITY" \
        >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 600); do  # up to 30 s: a loaded machine starts things slowly
        if DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
            # The server that answered must be ours: a run that took the number a moment earlier
            # answers too, and two sessions on one server found a window manager already there.
            if [ "$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null)" = "$xvfb_pid" ]; then
                display=":$n"
            fi
            break
        fi
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.05
    done
    [ -n "$display" ] && break
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
done
if [ -z "$display" ]; then
    echo "no free X display in ${FUWARIKO_E2E_FIRST_DISPLAY:-60}-${FUWARIKO_E2E_LAST_DISPLAY:-79}" >&2
    exit 1
fi
echo "X server on $display"

export DISPLAY=$display
# The windows go to the X server, not to the offscreen platform the other tests use; no input
# method stands between xdotool and the answer boxes.
unset QT_QPA_PLATFORM QT_IM_MODULE XMODIFIERS WAYLAND_DISPLAY
# A session of our own: nothing here talks to the desktop's bus, nor it to us.
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
seconds=${FUWARIKO_E2E_SECONDS:-100}
printf -v FUWARIKO_E2E_END '%(%s)T' -1
export FUWARIKO_E2E_END=$((FUWARIKO_E2E_END + seconds))
status=0
timeout --kill-after=5 "$seconds" \
    dbus-run-session -- "$0" --in-session "$player" "$program" "$outdir" "$@" || status=$?
[ "$status" -ne 124 ] || echo "the session's time bound of $seconds s ended it"
exit "$status"
