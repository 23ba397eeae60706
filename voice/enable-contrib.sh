#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Enables Debian's contrib component for this machine's own release, in a source file of its own
# (/etc/apt/sources.list.d/fuwariko-contrib.sources), from the archive that apt already uses for
# its packages: the voice that the program's speech is rendered with is packaged there. Does
# nothing when the file is there already; prints nothing else on standard output.
set -euo pipefail

list=/etc/apt/sources.list.d/fuwariko-contrib.sources
[ ! -f "$list" ] || exit 0
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
. /etc/os-release
mirror=$(apt-get indextargets --format '$(REPO_URI)' "Origin: Debian" "Label: Debian" \
    "Codename: $VERSION_CODENAME" "Created-By: Packages" | head -n 1)
if [ -z "$mirror" ]; then
    echo "$0: no Debian archive for $VERSION_CODENAME among this machine's apt sources" >&2
    exit 1
fi
# apt wants one key for one archive: the entry takes the key that the main entry names.
key=$(awk -v uri="${mirror%/}" 'BEGIN { RS = ""; FS = "\n" }
    index($0, uri) { for (i = 1; i <= NF; i++) if ($i ~ /^Signed-By:/) { print $i; exit } }' \
    /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
{
    printf 'Types: deb\nURIs: %s\nSuites: %s %s-updates\nComponents: contrib\n' \
        "$mirror" "$VERSION_CODENAME" "$VERSION_CODENAME"
    [ -z "$key" ] || echo "$key"
} | "${sudo[@]}" tee "$list" >/dev/null
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 update >&2
