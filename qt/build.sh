#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Qt for another platform, built once from Debian's own Qt source package of this machine's release
# and kept in a cache outside the clone: a static build of what the program uses and nothing more,
# with the bundled image, font and text libraries. The host tools (moc, rcc, uic) are Debian's own,
# of the same Qt release.
#   windows: Core, Gui, Widgets and Test cross-built with MinGW-w64 (qt/mingw-w64.cmake), with
#            the Windows platform plugin and style.
#   web:     Core, Gui and Widgets for WebAssembly with Debian's emscripten, single-threaded, with
#            the wasm platform plugin (Debian 13 or newer: the first with emscripten packaged).
#
# usage: qt/build.sh windows|web CACHE_DIR
# Prints the Qt prefix on its last line: CACHE_DIR/qt-<platform>-<source version>-<hash of the
# options and of the toolchain>. When that holds a finished build (its .complete stamp) nothing is
# built.
set -euo pipefail

main() {
here=$(cd "$(dirname "$0")/.." && pwd)
platform=$1
cache=$2
mkdir -p "$cache"
cache=$(realpath "$cache")
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

# Each platform's own options first, then the one list that every platform shares with the places
# where each adds its own. The list, order included, is part of the cache's key (below): an option
# moved builds Qt afresh, so the Windows options keep their places among the shared ones and the
# web's, which came later, follow them.
runtime=() target=() opengl=() jpeg=() doubleconversion=() own=()
# What the program never shows, left out on every platform: less to build, a smaller program.
unused=(
    -no-feature-textodfwriter -no-feature-textmarkdownreader -no-feature-textmarkdownwriter
    -no-feature-pdf -no-feature-movie -no-feature-gif -no-feature-ico
    # XPM stays: drag and drop, which the wasm platform plugin needs, asks for it.
    -no-feature-imageformat_ppm -no-feature-imageformat_xbm
    -no-feature-systemtrayicon -no-feature-sessionmanager
    -no-feature-undocommand -no-feature-undostack -no-feature-undogroup
    -no-feature-undoview -no-feature-calendarwidget -no-feature-colordialog
    -no-feature-fontdialog -no-feature-fontcombobox -no-feature-wizard -no-feature-mdiarea
    -no-feature-dockwidget -no-feature-toolbox -no-feature-dial -no-feature-lcdnumber
    -no-feature-splashscreen -no-feature-commandlinkbutton -no-feature-keysequenceedit
    -no-feature-columnview -no-feature-datawidgetmapper -no-feature-graphicsview
    -no-feature-graphicseffect -no-feature-inputdialog -no-feature-progressdialog
    -no-feature-errormessage -no-feature-filedialog -no-feature-fscompleter
    -no-feature-datetimeedit -no-feature-syntaxhighlighter
    -no-feature-style-stylesheet -no-feature-mimetype -no-feature-xmlstream
)
case "$platform" in
    windows)
        runtime=(-static-runtime)
        target=(-xplatform win32-g++)
        opengl=(-no-opengl)
        jpeg=(-qt-libjpeg)
        doubleconversion=(-qt-doubleconversion)
        own=(
            # Direct2D is a platform plugin of its own that the program does not use; without it,
            # the DirectWrite 3 font database does not link, and the DirectWrite one stays.
            -no-feature-direct2d -no-feature-directwrite3
        )
        # The Windows Vista style includes the input dialog's header whatever the features say.
        for option in "${unused[@]}"; do
            [ "$option" = -no-feature-inputdialog ] || own+=("$option")
        done
        toolchain=(-DCMAKE_TOOLCHAIN_FILE="$here/qt/mingw-w64.cmake")
        toolchain_key=$(cat "$here/qt/mingw-w64.cmake")
        ;;
    web)
        # The wasm platform plugin does not build without OpenGL ES, so that stays; Widgets draws
        # through the raster backing store all the same. Everything else the page does not show
        # is left out, to keep the first visit's download small.
        own=(-xplatform wasm-emscripten -optimize-size -no-libjpeg -skip qtlanguageserver
            "${unused[@]}")
        export EMSDK=/usr/share/emscripten
        toolchain=()
        # The source is trimmed too (qt/web_trim.py): what it leaves out is part of the key.
        toolchain_key=$(emcc --version | head -n 1; cat "$here/qt/web_trim.py")
        ;;
    *)
        echo "usage: $0 windows|web CACHE_DIR" >&2
        exit 2
        ;;
esac
# What every platform shares: a static release build of the libraries only, with the bundled
# image, font and text libraries, without the system services and modules that the program does
# not use.
options=(
    -release -static "${runtime[@]}" -opensource -confirm-license
    "${target[@]}" -qt-host-path /usr
    -nomake examples -nomake tests
    "${opengl[@]}" -no-icu -no-dbus
    -qt-zlib -qt-libpng "${jpeg[@]}" -qt-harfbuzz -qt-freetype -qt-pcre "${doubleconversion[@]}"
    -no-feature-network -no-feature-sql -no-feature-xml -no-feature-printsupport
    -no-feature-concurrent -no-feature-tabletevent
    "${own[@]}"
)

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
    "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 update >&2
fi
version=$(newest)
case "$version" in
    6.*) ;;
    *) echo "$0: no Qt source package among the apt sources" >&2; exit 1 ;;
esac
upstream=${version%%+*}
upstream=${upstream%%-*}

host_tools=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
if [ "${host_tools%%+*}" != "$upstream" ]; then
    echo "$0: Qt source $version, but the host tools are $host_tools" >&2
    exit 1
fi
key=$( (printf '%s\n' "${options[@]}"; printf '%s\n' "$toolchain_key") | sha256sum | cut -c1-12)
# The Windows build keeps the name it had before the web one came, so that its cache stays valid.
name=qt-$version-$key
[ "$platform" = windows ] || name=qt-$platform-$version-$key
prefix=$cache/$name
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    return
fi

work=$cache/work-$platform-$version-$key
rm -rf "$work" "$prefix"
mkdir -p "$work/src"
(cd "$work/src" && apt-get source --download-only qt6-base="$version" >&2 &&
    dpkg-source -x qt6-base_"$version".dsc qtbase >&2)
[ "$platform" != web ] || python3 "$here/qt/web_trim.py" "$work/src/qtbase"
# A fresh build folder every time: configure in a used one keeps the features it cached before.
mkdir "$work/build"
cd "$work/build"
"$work/src/qtbase/configure" -prefix "$prefix" "${options[@]}" -- -G Ninja "${toolchain[@]}" \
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
