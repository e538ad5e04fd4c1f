#!/usr/bin/env bash
# Installs whichever Debian packages of the given lists (scripts/packages/*.txt)
# are missing; with sudo unless run as root.
#   install-packages.sh play [tests desktops ...]
set -euo pipefail
repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

missing=()
for list in "$@"; do
    while read -r package; do
        package="${package%%#*}"
        package="${package//[[:space:]]/}"
        [[ -z "$package" ]] && continue
        status="$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)"
        [[ "$status" == "install ok installed" ]] || missing+=("$package")
    done <"$repo_root/scripts/packages/$list.txt"
done

if ((${#missing[@]} > 0)); then
    echo "Installing: ${missing[*]}"
    sudo=()
    if [[ "$(id -u)" -ne 0 ]]; then
        sudo=(sudo)
    fi
    "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 update
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y --no-install-recommends "${missing[@]}"
fi
