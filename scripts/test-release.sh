#!/usr/bin/env bash
# Runs the CI (.ci/run) of a fresh clone of this repository's committed HEAD
# inside a minimal chroot of a Debian release, as root:
#   scripts/test-release.sh RELEASE     # bookworm (12), trixie (13) or forky (testing)
#
# The chroot is made with debootstrap the first time and kept, outside the
# clone, in $KADRELO_CHROOTS/RELEASE (default /var/cache/kadrelo/chroots);
# delete that folder for a clean one. The packages come from $KADRELO_MIRROR, by
# default the mirror of this machine's own apt sources (scripts/apt-mirror.sh).
# Uncommitted changes are not tested.
set -euo pipefail

usage() { echo "usage: $0 bookworm|trixie|forky" >&2; exit 2; }
[[ $# -eq 1 ]] || usage
release="$1"
case "$release" in bookworm | trixie | forky) ;; *) usage ;; esac
if [[ -n "${KADRELO_RELEASE_CHROOT:-}" ]]; then
    echo "$0: already in the $KADRELO_RELEASE_CHROOT chroot: no chroot inside it" >&2
    exit 1
fi
[[ "$(id -u)" -eq 0 ]] || { echo "$0: debootstrap, chroot and mount need root" >&2; exit 1; }

repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/lib/chroot.sh
. "$repo_root/scripts/lib/chroot.sh"
root="$(chroot_make "$release")"

clone=""
cleanup() {
    local status=$?
    trap - EXIT INT TERM
    chroot_release
    # The clone goes with the run; the chroot, with the packages, is kept.
    [[ -n "$clone" ]] && rm -rf "$clone"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
# Another release's Windows and web steps build in Debian 13: they are given
# this machine's Debian 13 chroot, at the same path, with its cache.
shared=()
if [[ "$release" != trixie && -z "${KADRELO_CI_LINUX_ONLY:-}" ]]; then
    shared+=("$(chroot_make trixie)")
fi
chroot_bind "$root" "${shared[@]}"

# A fresh clone of the committed HEAD in a folder of its own inside the
# chroot, where .ci/run knows it is in a release chroot and starts no chroot
# of its own.
mkdir -p "$root/var/tmp"
clone="$(mktemp -d "$root/var/tmp/kadrelo.XXXXXX")"
inside="${clone#"$root"}"
rmdir "$clone"
git clone --quiet --no-checkout "$repo_root" "$clone"
git -C "$clone" checkout --quiet --detach "$(git -C "$repo_root" rev-parse HEAD)"
echo "Running .ci/run of $(git -C "$clone" log -1 --format='%h %s') in $release"
KADRELO_RELEASE_CHROOT="$release" chroot_run "$root" "$inside" bash .ci/run
echo "$release: .ci/run passed"
