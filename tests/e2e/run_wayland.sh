#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The real-window test on Wayland: the built program as a native Wayland client of its own headless
# sway (no screen, no input devices, software rendering), with a private D-Bus session and the
# AT-SPI accessibility bus, played by play_wayland.py: the same play as on X11, keys through the
# virtual-keyboard protocol (wtype), screenshots through grim.
#
# usage: run_wayland.sh PROGRAM OUTPUT_DIR
#   OUTPUT_DIR receives e2e-wayland-failure.png when the play fails.
#   The whole session is ended after FUWARIKO_E2E_SECONDS (150 unless set); a player still running
#   20 s before that is stopped (see run_player in session.sh), with a screenshot.
# FUWARIKO_E2E_SCALE (1 unless set) is the output's scale; FUWARIKO_E2E_IM=fcitx5 runs the input
# method fcitx5 in the session and gives it to the program; FUWARIKO_E2E_SHOTS, when set, names a
# folder (writable by the session's account) that receives a screenshot of every window as it opens.
# sway refuses to run as root: run as root (as CI does), the session runs as the account nobody,
# on copies of PROGRAM and of this folder's scripts.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)

# Second stage, inside the private D-Bus session and as the unprivileged account: the accessibility
# bus, the compositor, the play.
if [ "${1:-}" = "--in-session" ]; then
    shift
    # shellcheck source=session.sh
    . "$here/session.sh"
    pids=()
    trap stop_all EXIT
    start_atspi_bus

    # A screen of 1280 x 1024 logical pixels at any scale, as a high-density screen is.
    scale=${FUWARIKO_E2E_SCALE:-1}
    cat >"$HOME/sway.config" <<CONFIG
output HEADLESS-1 resolution $((1280 * scale))x$((1024 * scale)) scale $scale
default_border normal
xwayland disable
CONFIG
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        sway -c "$HOME/sway.config" >"$HOME/sway.log" 2>&1 &
    pids+=($!)
    sway_up() {
        local socket
        socket=$(compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock" | head -n 1) || return 1
        SWAYSOCK=$socket swaymsg -t get_outputs | grep -q HEADLESS-1
    }
    if ! wait_until sway sway_up; then
        cat "$HOME/sway.log" >&2
        exit 1
    fi
    SWAYSOCK=$(compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock" | head -n 1)
    WAYLAND_DISPLAY=$(basename "$(compgen -G "$XDG_RUNTIME_DIR/wayland-[0-9]" | head -n 1)")
    export SWAYSOCK WAYLAND_DISPLAY
    # A keyboard that stays attached, as a desktop's does: without one the seat has no keyboard
    # between two wtype calls, and a window opened by a key is never made active.
    wtype -s 86400000 &
    pids+=($!)
    keyboard_attached() { swaymsg -t get_seats | grep -q '"capabilities": [1-9]'; }
    wait_until "the session's keyboard" keyboard_attached
    echo "sway on $WAYLAND_DISPLAY, scale ${FUWARIKO_E2E_SCALE:-1}"

    if [ "${FUWARIKO_E2E_IM:-}" = fcitx5 ]; then
        # The input method with its own Wayland frontends off: the program reaches it through
        # its Qt frontend over D-Bus, as a desktop session's program does.
        mkdir -p "$XDG_CONFIG_HOME/fcitx5"
        # Its Japanese method (Mozc) on from the start, in hiragana mode, where the key 1 makes
        # a composed "１": as Japanese homes often leave it. The answer boxes must take the keys
        # as they come all the same.
        cat >"$XDG_CONFIG_HOME/fcitx5/profile" <<PROFILE
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=mozc

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=mozc
Layout=

[GroupOrder]
0=Default
PROFILE
        cat >"$XDG_CONFIG_HOME/fcitx5/config" <<CONFIG
[Behavior]
ActiveByDefault=True
ShareInputState=All
CONFIG
        fcitx5 --disable=wayland,waylandim,xim,notificationitem >"$HOME/fcitx5.log" 2>&1 &
        pids+=($!)
        fcitx5_up() {
            dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
                org.freedesktop.DBus.NameHasOwner string:org.fcitx.Fcitx5 | grep -q 'boolean true'
        }
        wait_until fcitx5 fcitx5_up || { cat "$HOME/fcitx5.log" >&2; exit 1; }
        export QT_IM_MODULE=fcitx
        echo "fcitx5 running with Mozc on; the program's input method is fcitx"
    fi

    screenshot() { grim "$1"; }
    status=0
    run_player "$2/e2e-failure.png" /usr/bin/python3 "$here/play_wayland.py" "$@" || status=$?
    if [ "$status" -ne 0 ] && [ -f "$HOME/fcitx5.log" ]; then
        echo "fcitx5's log:" && tail -n 30 "$HOME/fcitx5.log"
    fi
    exit "$status"
fi

if [ $# -ne 2 ]; then
    echo "usage: $0 PROGRAM OUTPUT_DIR" >&2
    exit 2
fi
program=$(realpath "$1")
outdir=$2

missing=()
tools=(sway swaymsg wtype grim setpriv dbus-run-session dbus-send)
[ "${FUWARIKO_E2E_IM:-}" != fcitx5 ] || tools+=(fcitx5)
for tool in "${tools[@]}"; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
[ -x /usr/libexec/at-spi-bus-launcher ] || missing+=(at-spi-bus-launcher)
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || missing+=(python3-pyatspi)
compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null ||
    missing+=(qt6-wayland)
if [ "${FUWARIKO_E2E_IM:-}" = fcitx5 ]; then
    compgen -G "/usr/lib/*/qt6/plugins/platforminputcontexts/libfcitx5platforminputcontextplugin.so" \
        >/dev/null || missing+=(fcitx5-frontend-qt6)
    compgen -G "/usr/lib/*/fcitx5/fcitx5-mozc.so" >/dev/null || missing+=(fcitx5-mozc)
fi
if [ ${#missing[@]} -gt 0 ]; then
    echo "missing for the Wayland real-window test: ${missing[*]} (./dev.sh test installs them)" >&2
    exit 1
fi
[ -x "$program" ] || { echo "no program at $program" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --inh-caps=-all --)
    # The session's account gets its own copies of the program, the play and the tests' shared
    # helpers (beside the play's folder, as in the tree), wherever the clone lives (a root home
    # folder is closed to it).
    mkdir "$work/e2e" "$work/lib"
    cp "$program" "$work/fuwariko"
    cp "$here"/*.sh "$here"/*.py "$work/e2e/"
    cp "$here"/../lib/*.py "$here"/../lib/places.json "$work/lib/"
    program=$work/fuwariko
    here=$work/e2e
    if [[ "${LSAN_OPTIONS:-}" =~ suppressions=([^:]*) ]]; then
        cp "${BASH_REMATCH[1]}" "$work/lsan.supp"
        export LSAN_OPTIONS=${LSAN_OPTIONS/"${BASH_REMATCH[1]}"/$work/lsan.supp}
    fi
    chown -R nobody:nogroup "$work"
    chmod 755 "$work"  # the session's own files; the runtime folder inside stays private
fi

# Nothing of the desktop's own session reaches in: no display, bus, input method or settings.
unset DISPLAY QT_QPA_PLATFORM QT_IM_MODULE XMODIFIERS WAYLAND_DISPLAY SWAYSOCK QT_SCALE_FACTOR
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
seconds=${FUWARIKO_E2E_SECONDS:-150}
printf -v FUWARIKO_E2E_END '%(%s)T' -1
export FUWARIKO_E2E_END=$((FUWARIKO_E2E_END + seconds))
status=0
"${as_user[@]}" env HOME="$work" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" \
    XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data" \
    bash -c 'mkdir -m 700 "$XDG_RUNTIME_DIR" && exec "$@"' run-session \
    timeout --kill-after=5 "$seconds" dbus-run-session -- "$here/$(basename "$0")" --in-session \
    "$program" "$work" ||
    status=$?
[ "$status" -ne 124 ] || echo "the session's time bound of $seconds s ended it"
if [ -f "$work/e2e-failure.png" ]; then
    cp "$work/e2e-failure.png" "$outdir/e2e-wayland-failure.png"
    echo "screenshot: $outdir/e2e-wayland-failure.png"
fi
exit "$status"
