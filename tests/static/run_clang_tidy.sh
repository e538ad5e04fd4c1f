#!/usr/bin/env bash
# clang-tidy with the project's .clang-tidy over the program's own sources.
#   run_clang_tidy.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir="$1" build_dir="$2"
cd "$source_dir"
# Windows's and the browser's own sources (*_windows.cpp, *_wasm.cpp, and the
# bench's Win32 floor program) are in no Linux build's compile commands; the
# Windows and web builds and the bench compile them with warnings as errors.
find core platform ui app packaging bench -name '*.cpp' ! -name '*_windows.cpp' \
    ! -name '*_wasm.cpp' ! -path 'bench/windows/*' -print0 |
    xargs -0 -n 1 -P "$(nproc)" clang-tidy -p "$build_dir" --quiet 2>&1 |
    { grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' || true; } |
    tee "$build_dir/clang-tidy.log"
! grep -q -E '(warning|error):' "$build_dir/clang-tidy.log"
