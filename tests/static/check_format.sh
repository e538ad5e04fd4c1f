#!/usr/bin/env bash
# Every C++ file follows the committed .clang-format.
#   check_format.sh SOURCE_DIR
set -euo pipefail
cd "$1"
find core platform ui app packaging bench tests -name '*.cpp' -o -name '*.h' | sort |
    xargs clang-format --dry-run --Werror
