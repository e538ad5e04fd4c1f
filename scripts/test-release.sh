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
case "$release" in
    bookworm | trixie) script="$release" ;;
    # Debian 12's debootstrap has no script for forky: testing is made as sid is.
    forky) script=sid ;;
    *) usage ;;
esac
if [[ -n "${KADRELO_RELEASE_CHROOT:-}" ]]; then
    echo "$0: already in the $KADRELO_RELEASE_CHROOT chroot: no chroot inside it" >&2
    exit 1
fi
[[ "$(id -u)" -eq 0 ]] || { echo "$0: debootstrap, chroot and mount need root" >&2; exit 1; }

repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
chroots="${KADRELO_CHROOTS:-/var/cache/kadrelo/chroots}"
mirror="${KADRELO_MIRROR:-$("$repo_root/scripts/apt-mirror.sh")}"
root="$chroots/$release"

if ! command -v debootstrap >/dev/null; then
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends debootstrap
fi

if [[ ! -d "$root" ]]; then
    # Made beside its place and moved there only when complete, so an
    # interrupted debootstrap is started afresh next time.
    mkdir -p "$chroots"
    rm -rf "$root.new"
    echo "Making a $release chroot in $root"
    debootstrap --variant=minbase "$release" "$root.new" "$mirror" \
        "/usr/share/debootstrap/scripts/$script"
    mv "$root.new" "$root"
fi
# As the kernel names it, to find the processes left inside.
root="$(cd "$root" && pwd -P)"

# Inside: the host's name servers, no services started by package installs,
# and, for testing only, a Release file past its Valid-Until date accepted (a
# mirror may serve testing's a little late; stable releases must be current).
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"
valid_until="$root/etc/apt/apt.conf.d/99kadrelo-valid-until"
if [[ "$release" == forky ]]; then
    echo 'Acquire::Check-Valid-Until "false";' >"$valid_until"
else
    rm -f "$valid_until"
fi

mounted=()
clone=""
cleanup() {
    local status=$? pid i
    trap - EXIT INT TERM
    # Whatever the run left running inside (a display, a bus) is ended first,
    # or the file systems stay busy.
    for pid in $(ls /proc | grep -E '^[0-9]+$'); do
        [[ "$(readlink "/proc/$pid/root" 2>/dev/null)" == "$root" ]] && kill -KILL "$pid" 2>/dev/null
    done
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" ||
            echo "$0: could not unmount ${mounted[i]}" >&2
    done
    # The clone goes with the run; the chroot, with the packages, is kept.
    [[ -n "$clone" ]] && rm -rf "$clone"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

for point in /proc /sys /dev /dev/pts /dev/shm; do
    mkdir -p "$root$point"
    mount --bind "$point" "$root$point"
    mounted+=("$root$point")
done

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
# Waited for in the background, so that a signal to this script is handled at
# once: the trap ends what runs inside and unmounts.
chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" CI="${CI:-}" \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    KADRELO_RELEASE_CHROOT="$release" \
    bash -c 'cd "$1" && bash .ci/run' bash "$inside" &
wait "$!"
echo "$release: .ci/run passed"
