#!/usr/bin/env bash
# Installs whichever Debian packages of the given lists (scripts/packages/*.txt)
# are missing; with sudo unless run as root. Where a list has a part for this
# release, LIST-CODENAME.txt (wine-bookworm.txt), its packages are taken too.
#   install-packages.sh play [tests desktops ...]
set -euo pipefail
repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"

missing=()
for list in "$@"; do
    for file in "$repo_root/scripts/packages/$list.txt" "$repo_root/scripts/packages/$list-$codename.txt"; do
        [[ -f "$file" || "$file" == *"-$codename.txt" ]] || { echo "$0: no list $file" >&2; exit 1; }
        [[ -f "$file" ]] || continue
        while read -r package; do
            package="${package%%#*}"
            package="${package//[[:space:]]/}"
            [[ -z "$package" ]] && continue
            status="$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)"
            [[ "$status" == "install ok installed" ]] || missing+=("$package")
        done <"$file"
    done
done

if ((${#missing[@]} > 0)); then
    echo "Installing: ${missing[*]}"
    sudo=()
    if [[ "$(id -u)" -ne 0 ]]; then
        sudo=(sudo)
    fi
    # Another install may hold apt's locks for a while: wait for it.
    apt=(apt-get -o DPkg::Lock::Timeout=900)
    "${sudo[@]}" "${apt[@]}" update
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
fi
