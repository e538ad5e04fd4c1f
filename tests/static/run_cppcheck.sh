#!/usr/bin/env bash
# cppcheck over the program's own sources, with Qt's macros known to it.
#   run_cppcheck.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir="$1" build_dir="$2"
cd "$source_dir"
cppcheck --quiet --error-exitcode=1 --inline-suppr --library=qt --std=c++20 --language=c++ \
    --enable=warning,performance,portability,style \
    --suppress=missingIncludeSystem --suppress=unmatchedSuppression \
    -I core -I ui -I "$build_dir/ui" -j "$(nproc)" \
    core ui app packaging bench
