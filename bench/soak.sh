#!/usr/bin/env bash
# The long random-play soak: 250 seeds of 4000 steps, a million steps in all,
# in five ranges of seeds run side by side.
set -euo pipefail
repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$repo_root/scripts/setup.sh" >/dev/null
ctest --test-dir "${KADRELO_BUILD_DIR:-$repo_root/build}" -L soak --output-on-failure --parallel 5
