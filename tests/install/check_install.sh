#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs a built tree as a distribution would (prefix /usr into a staging folder), checks the
# desktop entry and the software-centre entry with the freedesktop validators, then builds the
# Debian package and checks what it holds and declares.
#
# usage: check_install.sh <build-dir> <app-id>
# A missing validator or packaging tool is a failure, never a skip.
set -uo pipefail

if [ $# -ne 2 ] || [ ! -f "$1/CMakeCache.txt" ]; then
    echo "usage: $0 <configured and built build-dir> <app-id>" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
work="$build/install-check"
stage="$work/root"
app_id=$2

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

for tool in desktop-file-validate appstreamcli dpkg-deb dpkg-shlibdeps dpkg-query file cpack \
    lintian; do
    command -v "$tool" >/dev/null || {
        echo "FAIL: $tool is not installed (./dev.sh test installs it)" >&2
        exit 1
    }
done

rm -rf "$work"
mkdir -p "$stage"
if ! DESTDIR="$stage" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1; then
    cat "$work/install.log" >&2
    echo "FAIL: cmake --install" >&2
    exit 1
fi

# Every file a desktop needs, at its place under the prefix.
expected_files=(
    usr/bin/fuwariko
    usr/lib/fuwariko/voice/voice-output.so
    "usr/share/applications/$app_id.desktop"
    "usr/share/metainfo/$app_id.metainfo.xml"
    "usr/share/icons/hicolor/16x16/apps/$app_id.png"
    "usr/share/icons/hicolor/24x24/apps/$app_id.png"
    "usr/share/icons/hicolor/32x32/apps/$app_id.png"
    "usr/share/icons/hicolor/48x48/apps/$app_id.png"
    "usr/share/icons/hicolor/scalable/apps/$app_id.svg"
    usr/share/man/man1/fuwariko.1.gz
    usr/share/doc/fuwariko/copyright
    usr/share/doc/fuwariko/changelog.Debian.gz
    usr/share/lintian/overrides/fuwariko
)

# --- the installed tree ---
desktop="$stage/usr/share/applications/$app_id.desktop"
metainfo="$stage/usr/share/metainfo/$app_id.metainfo.xml"

echo "== desktop-file-validate $app_id.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate reports errors"

# The entry names its developer with AppStream 1.0's <developer> tag, which replaced
# <developer_name>. AppStream before 1.0 (Debian 12's 0.16) does not know the tag and reports it
# as unknown: there, that one report is taken as a hint, and any other unknown tag still fails.
appstream_version=$(appstreamcli --version | grep -o '[0-9][0-9.]*' | head -n 1)
validate=(appstreamcli validate --no-net --strict --no-color)
if dpkg --compare-versions "$appstream_version" lt 1.0; then
    validate+=(--pedantic --override=unknown-tag=pedantic)
fi
echo "== ${validate[*]} $app_id.metainfo.xml (AppStream $appstream_version)"
validation=$("${validate[@]}" "$metainfo" 2>&1) || fail "appstreamcli validate"
echo "$validation"
unknown=$(grep -o 'unknown-tag [a-z_]*' <<<"$validation" | grep -v '^unknown-tag developer$' || true)
[ -z "$unknown" ] || fail "the metainfo holds a tag that AppStream does not know: $unknown"

# The tree check also matches the metainfo against the desktop entry and the icons beside it.
echo "== appstreamcli validate-tree --no-net"
tree_validate=(appstreamcli validate-tree --no-net --no-color)
! dpkg --compare-versions "$appstream_version" lt 1.0 ||
    tree_validate+=(--override=unknown-tag=pedantic)
"${tree_validate[@]}" "$stage" || fail "appstreamcli validate-tree"

# Exact file kinds: a wrongly sized or renamed picture would still pass the validators.
check_kind() { # path pattern
    local kind
    kind=$(file -b "$stage/$1" 2>&1)
    [[ "$kind" == $2 ]] || fail "$1 is '$kind', expected '$2'"
}
check_kind usr/bin/fuwariko "ELF *executable*"
check_kind usr/lib/fuwariko/voice/voice-output.so "ELF *shared object*"
check_kind "usr/share/icons/hicolor/16x16/apps/$app_id.png" "PNG image data, 16 x 16,*"
check_kind "usr/share/icons/hicolor/24x24/apps/$app_id.png" "PNG image data, 24 x 24,*"
check_kind "usr/share/icons/hicolor/32x32/apps/$app_id.png" "PNG image data, 32 x 32,*"
check_kind "usr/share/icons/hicolor/48x48/apps/$app_id.png" "PNG image data, 48 x 48,*"
check_kind "usr/share/icons/hicolor/scalable/apps/$app_id.svg" "SVG Scalable Vector Graphics image*"
[ -x "$stage/usr/bin/fuwariko" ] || fail "usr/bin/fuwariko is not executable"

# The entry starts the installed program and shows the installed icon.
entry_key() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry_key Exec)" = fuwariko ] || fail "Exec is '$(entry_key Exec)', expected 'fuwariko'"
[ "$(entry_key Icon)" = "$app_id" ] || fail "Icon is '$(entry_key Icon)', expected '$app_id'"
[ "$(entry_key 'Name\[ja\]')" = "ふわりこ計算練習" ] || fail "Name[ja] is '$(entry_key 'Name\[ja\]')'"
[ "$(entry_key Categories)" = "Education;Math;" ] || fail "Categories is '$(entry_key Categories)'"
grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo's launchable is not $app_id.desktop"
grep -qF "<id>$app_id</id>" "$metainfo" || fail "the metainfo's id is not $app_id"

# --- the Debian package ---
echo "== cpack -G DEB"
if ! (cd "$build" && cpack -G DEB -B "$work/deb") >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    echo "FAIL: cpack -G DEB" >&2
    exit 1
fi
shopt -s nullglob
debs=("$work"/deb/*.deb)
shopt -u nullglob
if [ ${#debs[@]} -ne 1 ]; then
    echo "FAIL: expected one .deb, found: ${debs[*]:-none}" >&2
    exit 1
fi
deb=${debs[0]}
field() { dpkg-deb -f "$deb" "$1"; }
version=$(field Version)
arch=$(dpkg --print-architecture)
echo "== $(basename "$deb")"
dpkg-deb -I "$deb" | sed -n '/^ Package:/,$p'

# Debian's naming: <name>_<upstream>-<revision>_<arch>.deb
[ "$(basename "$deb")" = "fuwariko_${version}_${arch}.deb" ] ||
    fail "file name $(basename "$deb"), expected fuwariko_${version}_${arch}.deb"
[[ "$version" == *-* ]] || fail "version '$version' has no Debian revision"
[ "$(field Package)" = fuwariko ] || fail "Package is '$(field Package)'"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Section)" = education ] || fail "Section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ "$(field Recommends)" = "qt6-wayland, fcitx5-frontend-qt6 | ibus" ] ||
    fail "Recommends is '$(field Recommends)'"
# Without the shared-library scan the package would install without Qt and fail to start; without
# a Japanese Gothic it would show boxes for every text. Each library the program is linked with
# must be depended on by the name of the package that holds it on this system (Debian 13 calls
# Qt Core's libqt6core6t64, Debian 12 libqt6core6).
depends=$(field Depends)
[[ ", $depends," == *", fonts-ipafont-gothic | fonts-japanese-gothic,"* ]] ||
    fail "Depends lacks the Japanese Gothic font: '$depends'"
for library in libQt6Widgets.so.6 libQt6Gui.so.6 libQt6Core.so.6 libQt6Multimedia.so.6 libc.so.6 \
    libstdc++.so.6; do
    # Qt Multimedia is the voice module's, loaded by the program as the voice starts.
    path=$(ldd "$stage/usr/bin/fuwariko" "$stage/usr/lib/fuwariko/voice/voice-output.so" |
        awk -v lib="$library" '$1 == lib { print $3; exit }')
    owner=
    for candidate in "$path" "$(realpath "$path" 2>/dev/null)" "${path#/usr}" "/usr${path}"; do
        [ -n "$path" ] && [ -z "$owner" ] || break
        owner=$(dpkg-query -S "$candidate" 2>/dev/null | head -n 1 | cut -d: -f1)
    done
    if [ -z "$owner" ]; then
        fail "no installed package holds $library, which the program is linked with"
    elif ! [[ ", $depends," =~ ,\ "$owner"[\ ,] ]]; then
        fail "Depends lacks $owner (for $library): '$depends'"
    fi
done

# The software centre's release must follow the package version.
upstream=${version%-*}
newest_release=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d'"' -f2)
[ "$newest_release" = "$upstream" ] ||
    fail "newest metainfo release is '$newest_release', the package is $upstream"

# The package holds exactly the installed files: none missing, nothing stray.
listed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | sort)
wanted=$(printf '%s\n' "${expected_files[@]}" | sort)
if [ "$listed" != "$wanted" ]; then
    fail "the package's files differ from the expected ones"
    diff <(echo "$wanted") <(echo "$listed") | sed 's/^/    /' >&2
fi
# What the package holds is what was installed (same program, same pictures).
mkdir -p "$work/unpacked"
dpkg-deb -x "$deb" "$work/unpacked"
for path in "${expected_files[@]:2}"; do  # the program and the voice module are stripped there
    cmp -s "$stage/$path" "$work/unpacked/$path" || fail "$path in the package differs"
done
for binary in usr/bin/fuwariko usr/lib/fuwariko/voice/voice-output.so; do
    file -b "$work/unpacked/$binary" | grep -q ', stripped' || fail "the packaged $binary is not stripped"
done
# The program itself does not load Qt Multimedia and the sound server's libraries before its first
# frame: they are the voice module's.
! ldd "$stage/usr/bin/fuwariko" | grep -q 'libQt6Multimedia' ||
    fail "the program links Qt Multimedia itself instead of through its voice module"

# Debian's own package checker: no error and no warning (the one overridden tag is explained in
# the override file itself).
echo "== lintian $(basename "$deb")"
lintian_status=0
lintian_output=$(lintian --fail-on error,warning --tag-display-limit 0 "$deb" 2>&1) ||
    lintian_status=$?
grep -v 'running with root privileges' <<<"$lintian_output" || true
[ "$lintian_status" -eq 0 ] || fail "lintian reports errors or warnings"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "all install and package checks passed"
