#!/usr/bin/env bash
# Sets up and builds Kadrelo, then runs the whole test suite without a display.
set -euo pipefail
repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$repo_root/scripts/setup.sh"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${KADRELO_BUILD_DIR:-$repo_root/build}" --label-exclude soak --output-on-failure --parallel "$(nproc)"

# The same suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
cd "$repo_root"
cmake --preset sanitizers ${KADRELO_CMAKE_ARGS:-}
cmake --build --preset sanitizers --parallel
ctest --preset sanitizers --parallel "$(nproc)"
