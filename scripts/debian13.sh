#!/usr/bin/env bash
# Runs a command in Debian 13 (trixie), where the Windows and web builds take
# their Qt from: directly on a Debian 13 machine, elsewhere in the cached
# trixie chroot that scripts/test-release.sh uses too, made when missing. The
# clone is bound into the chroot at its own path, so what the command builds
# there lands in this clone.
#   scripts/debian13.sh COMMAND [ARGUMENT...]
set -euo pipefail
[[ $# -ge 1 ]] || { echo "usage: $0 COMMAND [ARGUMENT...]" >&2; exit 2; }
repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)"

if [[ "$(. /etc/os-release && echo "${VERSION_CODENAME:-}")" == trixie ]]; then
    exec "$@"
fi
[[ "$(id -u)" -eq 0 ]] || exec sudo --preserve-env "$0" "$@"

# shellcheck source=scripts/lib/chroot.sh
. "$repo_root/scripts/lib/chroot.sh"
root="$(chroot_make trixie)"
trap 'status=$?; trap - EXIT; chroot_release; exit "$status"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
chroot_bind "$root" "$repo_root"
chroot_run "$root" "$PWD" "$@"
