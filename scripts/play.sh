#!/usr/bin/env bash
# Installs what building and playing need (scripts/packages/play.txt), builds
# the game alone, without its tests, and starts it.
set -euo pipefail
repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${KADRELO_BUILD_DIR:-$repo_root/build}"

"$repo_root/scripts/install-packages.sh" play
cmake -S "$repo_root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_TESTING=OFF ${KADRELO_CMAKE_ARGS:-}
cmake --build "$build_dir" --parallel --target kadrelo
exec "$build_dir/app/kadrelo"
