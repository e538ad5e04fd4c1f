#!/usr/bin/env bash
# Installs what the game and its whole test suite need (scripts/packages/),
# then configures and builds Kadrelo with its tests in build/. Run by
# scripts/test.sh.
set -euo pipefail
repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${KADRELO_BUILD_DIR:-$repo_root/build}"

"$repo_root/scripts/install-packages.sh" play tests desktops
cmake -S "$repo_root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_TESTING=ON ${KADRELO_CMAKE_ARGS:-}
cmake --build "$build_dir" --parallel
