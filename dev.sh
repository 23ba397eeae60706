#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The project's set-up, build and tests, one command at a time (README.md, "For developers"):
#   ./dev.sh run       builds the program and starts it (the default)
#   ./dev.sh test      builds it and runs every test through CTest
#   ./dev.sh sanitize  builds a second copy with AddressSanitizer, UndefinedBehaviorSanitizer and
#                      LeakSanitizer (in build-sanitize) and runs the sanitize test preset's tests
#   ./dev.sh windows   the Windows side in build-windows: Qt for Windows built once into a cache
#                      (qt/build.sh; FUWARIKO_CACHE, ~/.cache/fuwariko unless set), the program,
#                      its tests and its installer cross-built with MinGW-w64, the tests under Wine
#   ./dev.sh web       the web side: Qt for WebAssembly built once into the same cache, the program
#                      and its rules' tests built with emscripten, the tests run under node and in
#                      the browsers, and the static site in build-web. It runs on Debian 13;
#                      elsewhere in a Debian 13 tree kept in the cache (.ci/debian13, as root).
#   ./dev.sh release   the release's files in dist/ (README.md, "How to get it"); with --check,
#                      two releases from two clones compared file by file (as root, the second
#                      one's packages and site built as another account). With
#                      FUWARIKO_RELEASE_DEBIAN13=1 it adds the Debian 13 package, built in a
#                      fresh Debian 13 tree (.ci/debian13, as root) by ./dev.sh release-deb; the
#                      site is built by ./dev.sh release-site (in the web's tree on Debian 12)
# The continuous integration (.ci/run) also calls the steps that these commands begin with, so as to
# run them first and beside one another: ./dev.sh packages (every package of this machine's
# commands, in one apt run), ./dev.sh qt-windows and ./dev.sh qt-web (Qt for each, into the cache).
# Each first installs the Debian packages of its list that are missing, through apt-get; the voice
# the program's speech is rendered with comes from Debian's contrib component, which
# voice/enable-contrib.sh enables in a source file of its own. FUWARIKO_WERROR=1 (as the
# continuous integration sets it) makes every compiler warning an error.
set -euo pipefail
cd "$(dirname "$0")"
cache=${FUWARIKO_CACHE:-$HOME/.cache/fuwariko}
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
werror=()
[ -z "${FUWARIKO_WERROR:-}" ] || werror=(-DFUWARIKO_WERROR=ON)

# The program's own builds go through ccache, with its store in the cache: a fresh clone compiles
# again only what changed since any earlier build. Paths are taken relative to the checkout, so
# that clones in other folders share the entries. Qt's builds and the release do without.
use_compiler_cache() {
    command -v ccache >/dev/null || return 0
    export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
    export CCACHE_DIR=$cache/ccache CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=true
    export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-3G}
}

# What run, test and sanitize need, the tests included.
desktop_packages=(
    cmake g++ make pkgconf ccache
    qt6-base-dev qt6-base-dev-tools libgl-dev
    libgtest-dev libbenchmark-dev libxcb1-dev clang-format
    fonts-ipafont-gothic fonts-dejavu-core python3-fonttools
    desktop-file-utils appstream dpkg-dev file lintian reuse git
    xvfb xauth openbox xdotool x11-utils imagemagick librsvg2-bin
    dbus dbus-x11 at-spi2-core python3-pyatspi gir1.2-atspi-2.0 python3-xlib
    qt6-wayland sway wtype grim util-linux fcitx5 fcitx5-frontend-qt6 fcitx5-mozc
    orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
    qt6-multimedia-dev open-jtalk open-jtalk-mecab-naist-jdic hts-voice-nitech-jp-atr503-m001
    python3-numpy pulseaudio pulseaudio-utils
)
# What the Windows side adds to those: the cross compilers, Wine, the installer's compiler, and
# what Qt's own build for Windows uses.
windows_packages=(
    ninja-build g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
    binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev googletest wine wine64 nsis
    xz-utils perl python3
)
# What the release's Debian package is built with, without its tests: the program, its voice
# and its font, and CPack's look at the shared libraries.
deb_packages=(
    cmake g++ make pkgconf dpkg-dev file git python3
    qt6-base-dev qt6-base-dev-tools libgl-dev qt6-multimedia-dev
    fonts-ipafont-gothic python3-fonttools python3-numpy
    open-jtalk open-jtalk-mecab-naist-jdic hts-voice-nitech-jp-atr503-m001
)
# The web side needs none of the desktop's sessions: its own list, with the voice's render (the
# phrase list's tool is built for the build machine), the sound server its plays record the
# browsers from (WebKit plays into it through GStreamer's pulsesink), and the web servers that
# serve the site as a school's would.
web_packages=(
    cmake ninja-build pkgconf dpkg-dev git python3 file ccache
    qt6-base-dev qt6-base-dev-tools emscripten nodejs googletest
    fonts-ipafont-gothic python3-fonttools brotli gzip
    chromium python3-websocket python3-pil librsvg2-bin
    webkit2gtk-driver python3-selenium xvfb xauth
    g++ open-jtalk open-jtalk-mecab-naist-jdic hts-voice-nitech-jp-atr503-m001 python3-numpy
    pulseaudio pulseaudio-utils gstreamer1.0-pulseaudio
    nginx libnginx-mod-http-brotli-static apache2 openssl
)

install_missing() { # PACKAGE...
    local package missing=()
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -gt 0 ] || return 0
    echo "Installing: ${missing[*]}"
    if [[ " ${missing[*]} " == *" hts-voice-nitech-jp-atr503-m001 "* ]]; then
        voice/enable-contrib.sh
    fi
    # Another apt run (a second checkout's set-up) is waited for rather than failed on.
    local lock=(-o DPkg::Lock::Timeout=900)
    "${sudo[@]}" apt-get "${lock[@]}" update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${lock[@]}" install -y \
        --no-install-recommends "${missing[@]}"
}

# The program and its tests in build/, as run, test and sanitize all start.
build_default() {
    install_missing "${desktop_packages[@]}"
    use_compiler_cache
    cmake --preset default "${werror[@]}"
    cmake --build --preset default -j "$(nproc)"
}

dev_run() {
    build_default
    exec build/app/fuwariko
}

dev_test() {
    build_default
    ctest --preset default -j "$(nproc)"
}

dev_sanitize() {
    build_default
    cmake --preset sanitize "${werror[@]}"
    cmake --build --preset sanitize -j "$(nproc)"
    ctest --preset sanitize -j "$(nproc)"
}

# Every package that run, test, sanitize and windows install, in one apt run: what .ci/run does
# first, so that the builds it then starts side by side never wait on apt or on one another's apt.
dev_packages() {
    install_missing "${desktop_packages[@]}" "${windows_packages[@]}"
    . /etc/os-release
    [ "${VERSION_CODENAME:-}" != bookworm ] || install_missing debootstrap
}

# Qt's prefix is the last line on the standard output; apt's words go to the error output.
dev_qt_windows() {
    install_missing "${windows_packages[@]}" >&2
    qt/build.sh windows "$cache" | tail -n 1
}

# Qt for the web into the cache, in the Debian 13 tree that ./dev.sh web uses on Debian 12, with
# the web's packages installed there: all of the web side's long set-up, without the program.
dev_qt_web() {
    . /etc/os-release
    if [ "${VERSION_CODENAME:-}" = bookworm ]; then
        "${sudo[@]}" env FUWARIKO_DEBIAN13_KEEP="${FUWARIKO_WEB_TREE:-$cache/debian13-web}" \
            .ci/debian13 ./dev.sh qt-web
        return
    fi
    install_missing "${web_packages[@]}" >&2
    qt/build.sh web "$cache" | tail -n 1
}

dev_windows() {
    install_missing "${desktop_packages[@]}" "${windows_packages[@]}"
    local qt
    qt=$(dev_qt_windows | tail -n 1)
    export FUWARIKO_QT_WINDOWS=$qt
    use_compiler_cache
    cmake --preset windows "${werror[@]}"
    cmake --build --preset windows
    # A Wine prefix of the build's own, made before the tests start it in parallel.
    WINEPREFIX=$PWD/build-windows/wine WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= \
        wineboot --init
    WINEPREFIX=$PWD/build-windows/wine wineserver --wait
    ctest --preset windows -j "$(nproc)"
}

dev_web() {
    . /etc/os-release
    if [ "${VERSION_CODENAME:-}" = bookworm ]; then
        dev_web_in_debian13
        return
    fi
    local qt
    qt=$(dev_qt_web | tail -n 1)
    export FUWARIKO_QT_WEB=$qt EMSDK=/usr/share/emscripten
    # A build folder configured with another Qt keeps that Qt's toolchain: it starts afresh.
    if [ -d build-wasm/CMakeFiles ] &&
        ! grep -qsF "$qt/lib/cmake/Qt6/qt.toolchain.cmake" build-wasm/CMakeFiles/*/CMakeSystem.cmake; then
        rm -rf build-wasm
    fi
    cmake --preset web "${werror[@]}"
    cmake --build --preset web -j "$(nproc)"
    ctest --preset web -j "$(nproc)"
}

# Debian 12 has no emscripten: ./dev.sh STEP in a Debian 13 tree that stays in the cache with its
# packages and its Qt, on a clone of this checkout's last commit, and the FOLDER it writes copied
# out. FUWARIKO_WEB_TREE names another such tree, for a second checkout's builds beside it.
in_web_tree() { # STEP FOLDER
    local tree=${FUWARIKO_WEB_TREE:-$cache/debian13-web} home
    "${sudo[@]}" env FUWARIKO_DEBIAN13_KEEP="$tree" FUWARIKO_WERROR="${FUWARIKO_WERROR:-}" \
        CI="${CI:-}" FUWARIKO_RELEASE_USER="${FUWARIKO_RELEASE_USER:-}" .ci/debian13 ./dev.sh "$1"
    home=$("${sudo[@]}" chroot "$tree" getent passwd root | cut -d: -f6)
    rm -rf "$2"
    cp -r "$tree$home/fuwariko/$2" "$2"
}

dev_web_in_debian13() {
    in_web_tree web build-web
    echo "== the site is in build-web: python3 -m http.server -d build-web"
}

# The release in dist/, every file named with the version of packaging/releases.txt: the Debian 12
# package, the Windows installer and zip, the web site as one zip, the source archive and
# SHA256SUMS. Each is built from this checkout's last commit in folders of its own
# (build-release, build-release-windows, build-release-wasm and the site in build-release-site),
# without tests, dated by the last commit (SOURCE_DATE_EPOCH), with no path of the folder it was
# built in, and with the file modes of umask 022 whatever the account's.
# What every release step begins with: those modes, that date, and its builds' CMake options.
release_setup() {
    umask 022
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
    export SOURCE_DATE_EPOCH
    release_options=(-DFUWARIKO_BUILD_TESTS=OFF -DFUWARIKO_BUILD_BENCH=OFF
        "-DCMAKE_CXX_FLAGS=-ffile-prefix-map=$PWD=.")
}

dev_release() {
    release_setup
    install_missing "${desktop_packages[@]}" "${windows_packages[@]}"
    local version deb
    version=$(python3 packaging/releases.py version packaging/releases.txt)
    rm -rf dist
    mkdir dist

    dev_release_deb
    deb=(build-release/fuwariko_*.deb)
    cp "${deb[0]}" "dist/fuwariko_${version}-1_debian12_amd64.deb"
    if [ -n "${FUWARIKO_RELEASE_DEBIAN13:-}" ]; then
        dev_release_deb_in_debian13 "dist/fuwariko_${version}-1_debian13_amd64.deb"
    fi

    local qt
    qt=$(qt/build.sh windows "$cache" | tail -n 1)
    export FUWARIKO_QT_WINDOWS=$qt
    cmake --preset windows -B build-release-windows "${release_options[@]}"
    cmake --build build-release-windows --target packages
    cp "build-release-windows/fuwariko-$version-setup.exe" \
        "build-release-windows/fuwariko-$version-windows-x86_64.zip" dist/

    dev_release_site
    python3 packaging/release_archive.py build-release-site "dist/fuwariko-$version-web.zip" \
        "fuwariko-$version-web"
    git archive --format=tar.gz --prefix="fuwariko-$version/" \
        -o "dist/fuwariko-$version-source.tar.gz" HEAD
    (cd dist && sha256sum -- fuwariko* >SHA256SUMS)
    echo "== the release is in dist/:"
    cat dist/SHA256SUMS
}

# With FUWARIKO_RELEASE_USER set, and as root, a release step (./dev.sh STEP) runs as that account
# (made when missing) in a clone of the last commit in its home, with a cache of its own (the
# voice rendered afresh; Qt for the web, FUWARIKO_QT_WEB, read where it is), and what the step writes
# (OUTPUT, a file or a folder of the clone) is copied into this checkout; the clone then goes.
# Nothing of the account's name, home or umask may reach the files: --check builds its second
# release this way.
release_as_another_user() {
    [ -n "${FUWARIKO_RELEASE_USER:-}" ] && [ "$(id -u)" -eq 0 ]
}
release_as_user() { # STEP OUTPUT
    local user=$FUWARIKO_RELEASE_USER home clone
    id -u "$user" >/dev/null 2>&1 ||
        useradd --create-home --user-group --shell /usr/sbin/nologin "$user"
    home=$(getent passwd "$user" | cut -d: -f6)
    clone=$(mktemp -d "$home/fuwariko-release.XXXXXX")
    git clone -q --no-local . "$clone"
    chown -R "$user:" "$clone"
    echo "== ./dev.sh $1 as $user in $clone"
    runuser -u "$user" -- env -i HOME="$home" USER="$user" LOGNAME="$user" LANG=C.UTF-8 \
        PATH="$PATH" FUWARIKO_CACHE="$home/.cache/fuwariko" FUWARIKO_QT_WEB="${FUWARIKO_QT_WEB:-}" \
        /bin/bash -c 'cd "$0" && exec ./dev.sh "$1"' "$clone" "$1"
    rm -rf "$2"
    mkdir -p "$(dirname "$2")"
    cp -r "$clone/$2" "$2"
    rm -rf "$clone"
}

# The release's Debian package of this machine's release, in build-release/.
dev_release_deb() {
    release_setup
    install_missing "${deb_packages[@]}"
    if release_as_another_user; then
        release_as_user release-deb build-release
        return
    fi
    cmake --preset default -B build-release "${release_options[@]}"
    cmake --build build-release -j "$(nproc)"
    (cd build-release && cpack -G DEB)
}

# The same in a fresh Debian 13 tree (.ci/debian13, as root) on a clone of the last commit, with
# Debian 13's own libraries and dependencies; the package is copied to OUTPUT and the tree goes.
dev_release_deb_in_debian13() { # OUTPUT
    local tree home deb
    tree=$(mktemp -d)
    "${sudo[@]}" env FUWARIKO_DEBIAN13_KEEP="$tree" \
        FUWARIKO_RELEASE_USER="${FUWARIKO_RELEASE_USER:-}" .ci/debian13 ./dev.sh release-deb
    home=$("${sudo[@]}" chroot "$tree" getent passwd root | cut -d: -f6)
    deb=("$tree$home"/fuwariko/build-release/fuwariko_*.deb)
    cp "${deb[0]}" "$1"
    # Only a tree with nothing mounted in it any more is removed.
    if ! grep -qF " $tree/" /proc/mounts; then
        "${sudo[@]}" rm -rf "$tree"
    fi
}

# The release's web site in build-release-site/: the page's program built without its tests, and
# the static site around it. On Debian 12, in the web's Debian 13 tree (as ./dev.sh web).
dev_release_site() {
    release_setup
    . /etc/os-release
    if [ "${VERSION_CODENAME:-}" = bookworm ]; then
        in_web_tree release-site build-release-site
        return
    fi
    local qt=${FUWARIKO_QT_WEB:-}
    [ -n "$qt" ] || qt=$(dev_qt_web | tail -n 1)
    export FUWARIKO_QT_WEB=$qt
    if release_as_another_user; then
        release_as_user release-site build-release-site
        return
    fi
    export EMSDK=/usr/share/emscripten
    rm -rf build-release-wasm build-release-site
    cmake --preset web -B build-release-wasm "${release_options[@]}" \
        "-DFUWARIKO_SITE_DIR=$PWD/build-release-site"
    cmake --build build-release-wasm --target site -j "$(nproc)"
}

# Two releases of this checkout's last commit, each from a clone in a folder of its own, one after
# the other, compared file by file (with Debian's diffoscope, when it is installed, for what
# differs). As root, the second release's packages and site are built as another account
# (fuwariko-release, made for the check and removed after it).
dev_release_check() {
    local work run status=0 name made_user=
    work=$(mktemp -d)
    if [ "$(id -u)" -ne 0 ]; then
        echo "== not root: both releases are built as $(id -un)"
    elif ! id -u fuwariko-release >/dev/null 2>&1; then
        made_user=1
    fi
    local user failed=
    for run in first second-run; do
        git clone -q --no-local . "$work/$run"
        user=
        [ "$run" = first ] || user=fuwariko-release
        (cd "$work/$run" && FUWARIKO_RELEASE_USER=$user ./dev.sh release) || {
            failed=$run
            break
        }
    done
    if [ -n "$made_user" ]; then
        userdel -r fuwariko-release 2>/dev/null || true
    fi
    if [ -n "$failed" ]; then
        echo "== the $failed release failed: the clones are kept in $work"
        return 1
    fi
    echo "== the two releases compared"
    for name in $(cd "$work/first/dist" && ls); do
        if cmp -s "$work/first/dist/$name" "$work/second-run/dist/$name"; then
            echo "identical: $name"
        else
            echo "DIFFERENT: $name"
            status=1
            if command -v diffoscope >/dev/null; then
                diffoscope --text - "$work/first/dist/$name" "$work/second-run/dist/$name" |
                    head -n 60 || true
            fi
        fi
    done
    [ "$(cd "$work/first/dist" && ls)" = "$(cd "$work/second-run/dist" && ls)" ] || {
        echo "DIFFERENT: the lists of files"
        status=1
    }
    if [ "$status" -eq 0 ]; then
        rm -rf "$work"
    else
        echo "== both releases are kept in $work for a closer look"
    fi
    return "$status"
}

case "${1:-run}" in
    run) dev_run ;;
    test) dev_test ;;
    sanitize) dev_sanitize ;;
    windows) dev_windows ;;
    web) dev_web ;;
    packages) dev_packages ;;
    qt-windows) dev_qt_windows ;;
    qt-web) dev_qt_web ;;
    release-deb) dev_release_deb ;;
    release-site) dev_release_site ;;
    release)
        if [ "${2:-}" = --check ]; then
            dev_release_check
        else
            dev_release
        fi
        ;;
    *)
        echo "usage: $0 [run|test|sanitize|windows|web|release [--check]]" >&2
        exit 2
        ;;
esac
