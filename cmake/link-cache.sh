#!/usr/bin/env bash
# Links with the command given, or, when the same link was made before, takes
# its results from CACHE: the browser build's link, whose whole-program passes
# take over a minute, gives the same files for the same inputs. The key is the
# command with each file it names replaced by that file's contents' hash and
# each of the ROOTS (the clone, its build folder) by a placeholder, so that a
# fresh clone anywhere finds the link of an earlier one. The results are
# the -o file and the files beside it that the link wrote; the newest few
# links are kept.
#   link-cache.sh CACHE ROOT... -- LINKER ARGS...
set -euo pipefail
cache="$1"
shift
roots=()
while [[ "$1" != "--" ]]; do
    roots+=("$1")
    shift
done
shift

output=""
key=""
previous=""
for arg in "$@"; do
    if [[ "$previous" == "-o" ]]; then
        output="$arg"
        key+="-o OUTPUT"$'\n'
    elif [[ -f "$arg" ]]; then
        key+="file $(sha256sum <"$arg" | cut -c1-64)"$'\n'
    else
        for i in "${!roots[@]}"; do
            arg="${arg//"${roots[i]}"/<root$i>}"
        done
        key+="$arg"$'\n'
    fi
    previous="$arg"
done
[[ -n "$output" ]] || exec "$@"

entry="$cache/$(printf '%s' "$key" | sha256sum | cut -c1-32)"
stem="${output%.*}"
if [[ -f "$entry/complete" ]]; then
    for file in "$entry"/files/*; do
        cp "$file" "$(dirname "$output")/"
    done
    echo "link-cache: $(basename "$output") from $entry"
    exit 0
fi

marker="$(mktemp)"
trap 'rm -f "$marker"' EXIT
"$@"

# Kept whole or not at all: made beside its place, then moved there.
mkdir -p "$cache"
scratch="$(mktemp -d "$entry.new.XXXXXX")"
mkdir "$scratch/files"
for file in "$stem".*; do
    if [[ -f "$file" && "$file" -nt "$marker" ]]; then
        cp -p "$file" "$scratch/files/"
    fi
done
touch "$scratch/complete"
rm -rf "$entry"
mv -T "$scratch" "$entry" 2>/dev/null || rm -rf "$scratch"
# shellcheck disable=SC2012 # the cache's own entries, named by hashes
ls -1t "$cache"/*/complete 2>/dev/null | tail -n +5 | xargs -r dirname | xargs -r rm -rf
