#!/usr/bin/env bash
# cppcheck over the program's own sources, with Qt's macros known to it. It
# fails on a finding of severity error and on one whose id
# tests/static/cppcheck-checks.txt names (the checks the project enforces);
# other findings, of checks a newer cppcheck brings, are printed as not
# enforced.
#   run_cppcheck.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir="$1" build_dir="$2"
cd "$source_dir"
log="$build_dir/cppcheck.log"
# The browser's own sources (*_wasm.cpp) stand on Emscripten's macros, which
# cppcheck cannot parse; the web build compiles them with warnings as errors.
excluded=()
while IFS= read -r -d '' file; do
    excluded+=(-i "$file")
done < <(find platform -name '*_wasm.cpp' -print0)
cppcheck --quiet --inline-suppr --library=qt --std=c++20 --language=c++ \
    --enable=warning,performance,portability,style \
    --suppress=missingIncludeSystem --suppress=unmatchedSuppression \
    --template='{severity}|{id}|{file}:{line}:{column}: {severity}: {message} [{id}]' \
    -I . -I "$build_dir" -j "$(nproc)" "${excluded[@]}" \
    core platform ui app packaging bench 2>"$log" ||
    { cat "$log"; echo "cppcheck did not run" >&2; exit 1; }
# A check that a later cppcheck widens beyond what the project chose is
# enforced as the versions named here have it, and only printed past them:
#   shadowFunction, to 2.17: 2.22 also counts a parameter named as a member
#   function of a base class (Qt's event) or as a free function of another
#   file (place, caption), the names Qt's own signatures use.
version="$(cppcheck --version | awk '{ print $2 }')"
widened=()
if [[ "$(printf '%s\n' 2.17 "$version" | sort -V | tail -n 1)" != 2.17 ]]; then
    widened+=(shadowFunction)
fi
awk -F'|' -v widened="${widened[*]}" '
    BEGIN { split(widened, w, " "); for (i in w) unenforced[w[i]] = 1 }
    FILENAME == ARGV[1] {
        sub(/#.*/, ""); gsub(/[ \t]/, "")
        if ($0 != "" && !($0 in unenforced)) enforced[$0] = 1
        next
    }
    NF < 3 { next }
    {
        text = substr($0, length($1) + length($2) + 3)
        if ($1 == "error" || ($2 in enforced)) { print text; failed = 1 }
        else { print "not enforced: " text }
    }
    END { exit failed }
' tests/static/cppcheck-checks.txt "$log"
