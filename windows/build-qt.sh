#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Qt for Windows, built once from Debian's own Qt source package of this machine's release and kept
# in a cache outside the clone: a static cross build of Core, Gui, Widgets and Test with the Windows
# platform plugin and style, the bundled image, font and text libraries, and nothing the program
# does not use. The host tools (moc, rcc, uic) are Debian's own, of the same Qt release.
#
# usage: windows/build-qt.sh CACHE_DIR
# Prints the Qt prefix on its last line: CACHE_DIR/qt-<source version>-<hash of the options and
# the toolchain file>. When that holds a finished build (its .complete stamp) nothing is built.
set -euo pipefail

main() {
here=$(cd "$(dirname "$0")" && pwd)
cache=$1
mkdir -p "$cache"
cache=$(realpath "$cache")
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

# The source index of this machine's release, in a file of its own, from the archives that apt
# already uses for its packages.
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
        stanza "$mirror" "$VERSION_CODENAME $VERSION_CODENAME-updates"
        [ -z "$security" ] || { echo; stanza "$security" "$VERSION_CODENAME-security"; }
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

options=(
    -release -static -static-runtime -opensource -confirm-license
    -xplatform win32-g++ -qt-host-path /usr
    -nomake examples -nomake tests
    -no-opengl -no-icu -no-dbus
    -qt-zlib -qt-libpng -qt-libjpeg -qt-harfbuzz -qt-freetype -qt-pcre -qt-doubleconversion
    -no-feature-network -no-feature-sql -no-feature-xml -no-feature-printsupport
    -no-feature-concurrent -no-feature-tabletevent
    # Direct2D is a platform plugin of its own that the program does not use; without it, the
    # DirectWrite 3 font database does not link, and the DirectWrite one stays.
    -no-feature-direct2d -no-feature-directwrite3
)
host_tools=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
if [ "${host_tools%%+*}" != "$upstream" ]; then
    echo "$0: Qt source $version, but the host tools are $host_tools" >&2
    exit 1
fi
key=$( (printf '%s\n' "${options[@]}"; cat "$here/mingw-w64.cmake") | sha256sum | cut -c1-12)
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
# A fresh build folder every time: configure in a used one keeps the features it cached before.
mkdir "$work/build"
cd "$work/build"
"$work/src/qtbase/configure" -prefix "$prefix" "${options[@]}" -- -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64.cmake" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/"$(dpkg-architecture -qDEB_HOST_MULTIARCH)"/cmake >&2
cmake --build . --parallel "$(nproc)" >&2
cmake --install . >&2
for licence in LICENSES/LGPL-3.0-only.txt LICENSE.LGPL3; do
    if [ -f "$work/src/qtbase/$licence" ]; then
        cp "$work/src/qtbase/$licence" "$prefix/LGPL-3.0-only.txt"
        break
    fi
done
printf '%s\n' "$version" "${options[@]}" >"$prefix/.complete"
cd "$cache"
rm -rf "$work"
echo "$prefix"
}

main "$@"
