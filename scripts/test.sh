#!/usr/bin/env bash
# Sets up and builds Kadrelo, then runs the whole test suite without a display,
# and the same suite again built with AddressSanitizer and
# UndefinedBehaviorSanitizer. Both halves run whatever the first one found;
# the script fails at the end if either failed.
set -euo pipefail
repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$repo_root/scripts/setup.sh"
export QT_QPA_PLATFORM=offscreen
normal=passed
ctest --test-dir "${KADRELO_BUILD_DIR:-$repo_root/build}" --label-exclude soak --output-on-failure \
    --parallel "$(nproc)" || normal=failed

cd "$repo_root"
sanitized=passed
{
    cmake --preset sanitizers ${KADRELO_CMAKE_ARGS:-} &&
        cmake --build --preset sanitizers --parallel &&
        ctest --preset sanitizers --parallel "$(nproc)"
} || sanitized=failed

echo "Test suite: $normal; with the sanitizers: $sanitized"
[[ "$normal" == passed && "$sanitized" == passed ]]
