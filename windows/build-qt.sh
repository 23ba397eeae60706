#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Qt for Windows, built once from Debian's own Qt source package (Debian 13's, the newest Qt that
# Debian ships, with its security fixes) and kept in a cache outside the clone: a static cross build
# of Core, Gui, Widgets and Test with the Windows platform plugin and styles, the bundled image,
# font and text libraries, and nothing the program does not use.
#
# usage: windows/build-qt.sh CACHE_DIR
# Prints the Qt prefix on its last line: CACHE_DIR/qt-<source version>-<hash of the options>. When
# that holds a finished build (its .complete stamp) nothing is built. The host tools (moc, rcc, uic)
# must be of the same Qt release: Debian's own when this machine's Qt is that release, else built
# from the same source into the prefix's host folder.
set -euo pipefail

suite=trixie

main() {
here=$(cd "$(dirname "$0")" && pwd)
cache=$1
mkdir -p "$cache"
cache=$(realpath "$cache")
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

# The source index of that release, in a file of its own, from the archives that apt already uses
# for this machine's own packages.
. /etc/os-release
list=/etc/apt/sources.list.d/fuwariko-qt-source.sources
archive_of() { # label codename
    apt-get indextargets --format '$(REPO_URI)' "Origin: Debian" "Label: $1" "Codename: $2" \
        "Created-By: Packages" | head -n 1
}
# apt wants one key for one archive: the source entry takes the key that the binary entry names.
stanza() { # uri suites
    printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\n' "$1" "$2"
    awk -v uri="${1%/}" 'BEGIN { RS = ""; FS = "\n" }
        index($0, uri) { for (i = 1; i <= NF; i++) if ($i ~ /^Signed-By:/) { print $i; exit } }' \
        /etc/apt/sources.list.d/*.sources 2>/dev/null || true
}
newest() {
    apt-cache showsrc --only-source qt6-base 2>/dev/null | sed -n 's/^Version: //p' | sort -V |
        tail -n 1
}
if [ ! -f "$list" ]; then
    mirror=$(archive_of Debian "$VERSION_CODENAME")
    security=$(archive_of Debian-Security "$VERSION_CODENAME-security")
    if [ -z "$mirror" ]; then
        echo "$0: no Debian archive for $VERSION_CODENAME among this machine's apt sources" >&2
        exit 1
    fi
    {
        stanza "$mirror" "$suite $suite-updates"
        [ -z "$security" ] || { echo; stanza "$security" "$suite-security"; }
    } | "${sudo[@]}" tee "$list" >/dev/null
    "${sudo[@]}" apt-get update >&2
fi
version=$(newest)
case "$version" in
    6.*) ;;
    *) echo "$0: no Qt source package among the apt sources" >&2; exit 1 ;;
esac
upstream=${version%%+*}
upstream=${upstream%%-*}

common=(
    -release -opensource -confirm-license -nomake examples -nomake tests
    -no-opengl -no-icu -no-dbus
    -qt-zlib -qt-libpng -qt-libjpeg -qt-harfbuzz -qt-freetype -qt-pcre -qt-doubleconversion
    -no-feature-network -no-feature-sql -no-feature-xml -no-feature-printsupport
    -no-feature-concurrent
)
# The host build needs only the tools and the Core they are built with.
host_options=("${common[@]}" -no-gui -no-widgets -no-feature-testlib)
target_options=(
    "${common[@]}" -static -static-runtime -xplatform win32-g++
    -no-feature-tabletevent
    # Control-flow enforcement and stack-clash probes: MinGW's GCC 12 fails on either (an internal
    # error where it emits the unwind tables). Windows applies the first only to binaries that
    # Microsoft's linker marks, and probes its stack pages itself (__chkstk) for the second.
    -no-feature-intelcet -no-feature-stack_clash_protection
)
host_tools=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools 2>/dev/null || true)
own_host=
[ "${host_tools%%+*}" = "$upstream" ] || own_host=yes
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
if [ -n "$own_host" ]; then
    host_key=$(printf '%s\n' "${host_options[@]}" | sha256sum | cut -c1-12)
    host_path=$cache/qt-host-$version-$host_key
    host_cmake=$host_path/lib/cmake
else
    host_path=/usr
    host_cmake=/usr/lib/$multiarch/cmake
fi
key=$( (printf '%s\n' "${target_options[@]}" "$host_path"; cat "$here/mingw-w64.cmake") |
    sha256sum | cut -c1-12)
prefix=$cache/qt-$version-$key
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    return
fi

work=$cache/work-$version-$key
rm -rf "$work" "$prefix"
mkdir -p "$work/src"
(cd "$work/src" && apt-get source --download-only qt6-base="$version" >&2 &&
    dpkg-source -x qt6-base_"$version".dsc qtbase >&2)
# Fresh build folders every time: configure in a used one keeps the features it cached before.
if [ -n "$own_host" ] && [ ! -f "$host_path/.complete" ]; then
    rm -rf "$host_path"
    mkdir "$work/host"
    (cd "$work/host" &&
        "$work/src/qtbase/configure" -prefix "$host_path" "${host_options[@]}" -- -G Ninja >&2 &&
        cmake --build . --parallel "$(nproc)" >&2 && cmake --install . >&2)
    printf '%s\n' "$version" "${host_options[@]}" >"$host_path/.complete"
fi
mkdir "$work/build"
cd "$work/build"
"$work/src/qtbase/configure" -prefix "$prefix" "${target_options[@]}" -qt-host-path "$host_path" \
    -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64.cmake" \
    -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" >&2
cmake --build . --parallel "$(nproc)" >&2
cmake --install . >&2
cp "$work/src/qtbase/LICENSES/LGPL-3.0-only.txt" "$prefix/"
printf '%s\n' "$version" "${target_options[@]}" >"$prefix/.complete"
cd "$cache"
rm -rf "$work"
echo "$prefix"
}

main "$@"
