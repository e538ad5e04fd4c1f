#!/usr/bin/env bash
# Sets up and builds Kadrelo, then runs the whole test suite without a display,
# and the same suite again built with AddressSanitizer and
# UndefinedBehaviorSanitizer (KADRELO_SANITIZERS=0 leaves that half out). Both
# halves run whatever the first one found; the script fails at the end if
# either failed.
set -euo pipefail
repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$repo_root/scripts/setup.sh"
export QT_QPA_PLATFORM=offscreen
started=$SECONDS
normal=passed
ctest --test-dir "${KADRELO_BUILD_DIR:-$repo_root/build}" --label-exclude soak --output-on-failure \
    --parallel "$(nproc)" || normal=failed

normal_time=$((SECONDS - started))

cd "$repo_root"
started=$SECONDS
sanitized=passed
if [[ "${KADRELO_SANITIZERS:-1}" == 0 ]]; then
    sanitized="not run (KADRELO_SANITIZERS=0)"
else
    {
        cmake --preset sanitizers ${KADRELO_CMAKE_ARGS:-} &&
            cmake --build --preset sanitizers --parallel &&
            ctest --preset sanitizers --parallel "$(nproc)"
    } || sanitized=failed
fi

sanitized_time=$((SECONDS - started))

echo "Test suite: $normal ($((normal_time / 60)) min $((normal_time % 60)) s);" \
    "with the sanitizers, built and run: $sanitized ($((sanitized_time / 60)) min $((sanitized_time % 60)) s)"
[[ "$sanitized" == failed ]] && sanitized_ok=no || sanitized_ok=yes
[[ "$normal" == passed && "$sanitized_ok" == yes ]]
