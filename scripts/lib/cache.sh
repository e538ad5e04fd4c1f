# shellcheck shell=bash
# The cache outside the clone where the Windows and web builds keep what is slow
# to make (Qt for each target). Sourced, not run.

# Makes the cache folder CACHE writable by whoever builds: the system's default
# folder is made with sudo and given to them; a folder of their own
# (KADRELO_CACHE_DIR) must be theirs already.
#   cache_prepare CACHE
cache_prepare() {
    local cache="$1"
    if ! mkdir -p "$cache" 2>/dev/null || [[ ! -w "$cache" ]]; then
        if [[ -z "${KADRELO_CACHE_DIR:-}" && "$(id -u)" -ne 0 ]]; then
            sudo mkdir -p "$cache"
            sudo chown "$(id -u):$(id -g)" "$cache"
        fi
    fi
    [[ -w "$cache" ]] || { echo "cannot write the cache $cache" >&2; return 1; }
}
