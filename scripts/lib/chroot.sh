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
    # The certificate authorities the machine adds to Debian's (a proxy's, say)
    # trusted inside too, as the downloads there take the same network: once
    # the chroot has ca-certificates, they are in its store; before, its
    # installation puts them there.
    local added=/usr/local/share/ca-certificates
    if compgen -G "$added/*.crt" >/dev/null && ! diff -rq "$added" "$root$added" >/dev/null 2>&1; then
        mkdir -p "$root$added"
        cp -L "$added"/*.crt "$root$added/"
        if [[ -x "$root/usr/sbin/update-ca-certificates" ]]; then
            chroot "$root" /usr/sbin/update-ca-certificates >&2
        fi
    fi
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

chroot_points=()
chroot_root=""
chroot_session=""

# Names the system's file systems, and each FOLDER, to be bound at the same
# paths into the chroot at ROOT when chroot_run runs a command there. They are
# bound in a mount namespace of that run's own, so that they are seen by no
# other process and go with the run: two runs that share a chroot cannot take
# each other's file systems away.
#   chroot_bind ROOT [FOLDER...]
chroot_bind() {
    chroot_root="$1"
    shift
    chroot_points=(/proc /sys /dev /dev/pts /dev/shm "$@")
}

# Ends whatever chroot_run left running (a display, a bus), and with the last
# of them its mount namespace. Only this run's processes are ended, those of
# its session and any that left the session but not the namespace: another
# run may share the chroot.
chroot_release() {
    local pid stat session namespace
    local -A ours=()
    [[ -n "$chroot_session" ]] || return 0
    for pid in $(ls /proc | grep -E '^[0-9]+$'); do
        stat="$(cat "/proc/$pid/stat" 2>/dev/null)" || continue
        stat="${stat##*) }"
        # After the name: state, parent, group, session.
        read -r _ _ _ session _ <<<"$stat"
        if [[ "$session" == "$chroot_session" ]]; then
            namespace="$(readlink "/proc/$pid/ns/mnt" 2>/dev/null)" && ours[$namespace]=1
        fi
    done
    # Not the caller's own, should the run have ended before it left it.
    namespace="$(readlink /proc/self/ns/mnt)"
    unset "ours[$namespace]"
    for pid in $(ls /proc | grep -E '^[0-9]+$'); do
        stat="$(cat "/proc/$pid/stat" 2>/dev/null)" || continue
        stat="${stat##*) }"
        read -r _ _ _ session _ <<<"$stat"
        namespace="$(readlink "/proc/$pid/ns/mnt" 2>/dev/null)" || continue
        if [[ "$session" == "$chroot_session" || -n "${ours[$namespace]:-}" ]]; then
            kill -KILL "$pid" 2>/dev/null
        fi
    done
    chroot_session=""
    chroot_root=""
}

# Runs COMMAND... in the chroot at ROOT as root, with a clean environment but
# for the variables named in KADRELO_CHROOT_PASS (space-separated) and every
# KADRELO_* one, in folder DIR, in a session and a mount namespace of its own
# where chroot_bind's folders are bound. Waited for in the background, so that
# a signal to the caller is handled at once and its trap can call
# chroot_release.
#   chroot_run ROOT DIR COMMAND...
chroot_run() {
    local root="$1" dir="$2" name
    shift 2
    local pass=(HOME=/root LANG=C.UTF-8 "TERM=${TERM:-dumb}" "CI=${CI:-}"
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)
    for name in ${KADRELO_CHROOT_PASS:-} $(compgen -e | grep '^KADRELO_' || true); do
        [[ -v "$name" ]] && pass+=("$name=${!name}")
    done
    # shellcheck disable=SC2016 # expanded by the inner shells
    setsid unshare --mount --propagation private -- bash -c '
        root="$1" count="$2"
        shift 2
        # The root a mount point of its own, so that a run inside can make
        # its own private namespace in turn (a release chroot'"'"'s Debian 13).
        mount --bind "$root" "$root" || exit 1
        for ((i = 0; i < count; i++)); do
            mkdir -p "$root$1" && mount --bind "$1" "$root$1" || exit 1
            shift
        done
        exec chroot "$root" "$@"' bash "$root" "${#chroot_points[@]}" "${chroot_points[@]}" \
        /usr/bin/env -i "${pass[@]}" bash -c 'cd "$1" && shift && exec "$@"' bash "$dir" "$@" &
    chroot_session=$!
    wait "$!"
}
