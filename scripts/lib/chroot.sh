# shellcheck shell=bash
# Debian release chroots kept outside the clone, shared by the scripts that run
# something in another release: scripts/test-release.sh (a whole CI run) and
# scripts/debian13.sh (the Windows and web builds on a machine that is not
# Debian 13). Sourced, not run.
#
#   KADRELO_CHROOTS   where the chroots are kept (default /var/cache/kadrelo/chroots)
#   KADRELO_MIRROR    the mirror debootstrap takes them from (default: this
#                     machine's own, scripts/apt-mirror.sh)

chroot_lib_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# Makes the chroot of RELEASE when it is missing and prints its path as the
# kernel names it. Made beside its place and moved there only when complete,
# so an interrupted debootstrap is started afresh next time.
#   chroot_make RELEASE
chroot_make() {
    local release="$1" script chroots mirror root
    case "$release" in
        bookworm | trixie) script="$release" ;;
        # Debian 12's debootstrap has no script for forky: testing is made as sid is.
        forky) script=sid ;;
        *) echo "unknown release: $release" >&2; return 2 ;;
    esac
    chroots="${KADRELO_CHROOTS:-/var/cache/kadrelo/chroots}"
    root="$chroots/$release"
    if ! command -v debootstrap >/dev/null; then
        apt-get update >&2
        DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends debootstrap >&2
    fi
    if [[ ! -d "$root" ]]; then
        mirror="${KADRELO_MIRROR:-$("$chroot_lib_dir/../apt-mirror.sh")}"
        mkdir -p "$chroots"
        rm -rf "$root.new"
        echo "Making a $release chroot in $root" >&2
        debootstrap --variant=minbase "$release" "$root.new" "$mirror" \
            "/usr/share/debootstrap/scripts/$script" >&2
        mv "$root.new" "$root"
    fi
    root="$(cd "$root" && pwd -P)"
    # Inside: the host's name servers, no services started by package installs,
    # and, for testing only, a Release file past its Valid-Until date accepted
    # (a mirror may serve testing's a little late; stable releases must be
    # current).
    cp -L /etc/resolv.conf "$root/etc/resolv.conf"
    printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
    chmod 755 "$root/usr/sbin/policy-rc.d"
    local valid_until="$root/etc/apt/apt.conf.d/99kadrelo-valid-until"
    if [[ "$release" == forky ]]; then
        echo 'Acquire::Check-Valid-Until "false";' >"$valid_until"
    else
        rm -f "$valid_until"
    fi
    printf '%s\n' "$root"
}

chroot_mounted=()
chroot_root=""
chroot_session=""

# Binds the system's file systems, and each FOLDER at the same path, into the
# chroot at ROOT. chroot_release undoes it.
#   chroot_bind ROOT [FOLDER...]
chroot_bind() {
    local point
    chroot_root="$1"
    shift
    for point in /proc /sys /dev /dev/pts /dev/shm "$@"; do
        mkdir -p "$chroot_root$point"
        mount --bind "$point" "$chroot_root$point"
        chroot_mounted+=("$chroot_root$point")
    done
}

# Ends whatever chroot_run left running (a display, a bus), or the file
# systems stay busy, then unmounts what chroot_bind mounted, last first. Only
# the processes of this run's own session are ended: another run may share the
# chroot.
chroot_release() {
    local pid i stat
    [[ -n "$chroot_root" ]] || return 0
    if [[ -n "$chroot_session" ]]; then
        for pid in $(ls /proc | grep -E '^[0-9]+$'); do
            stat="$(cat "/proc/$pid/stat" 2>/dev/null)" || continue
            stat="${stat##*) }"
            # After the name: state, parent, group, session.
            read -r _ _ _ session _ <<<"$stat"
            [[ "$session" == "$chroot_session" ]] && kill -KILL "$pid" 2>/dev/null
        done
    fi
    for ((i = ${#chroot_mounted[@]} - 1; i >= 0; i--)); do
        umount "${chroot_mounted[i]}" 2>/dev/null || umount -l "${chroot_mounted[i]}" ||
            echo "could not unmount ${chroot_mounted[i]}" >&2
    done
    chroot_mounted=()
    chroot_root=""
}

# Runs COMMAND... in the chroot at ROOT as root, with a clean environment but
# for the variables named in KADRELO_CHROOT_PASS (space-separated) and every
# KADRELO_* one, in folder DIR, in a session of its own. Waited for in the
# background, so that a signal to the caller is handled at once and its trap
# can call chroot_release.
#   chroot_run ROOT DIR COMMAND...
chroot_run() {
    local root="$1" dir="$2" name
    shift 2
    local pass=(HOME=/root LANG=C.UTF-8 "TERM=${TERM:-dumb}" "CI=${CI:-}"
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)
    for name in ${KADRELO_CHROOT_PASS:-} $(compgen -e | grep '^KADRELO_' || true); do
        [[ -v "$name" ]] && pass+=("$name=${!name}")
    done
    setsid chroot "$root" /usr/bin/env -i "${pass[@]}" bash -c 'cd "$1" && shift && exec "$@"' bash "$dir" "$@" &
    chroot_session=$!
    wait "$!"
}
