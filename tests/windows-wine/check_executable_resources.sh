#!/usr/bin/env bash
# The built kadrelo.exe carries its icon and its version information.
#   check_executable_resources.sh KADRELO_EXE VERSION
set -euo pipefail
exe="$1" version="$2"
dump="$(x86_64-w64-mingw32-objdump -x "$exe")"
grep -q '\.rsrc' <<<"$dump" || { echo "no resource section in $exe" >&2; exit 1; }
# The version information's strings, as UTF-16.
strings="$(strings -el "$exe")"
for expected in ProductName Kadrelo FileVersion "$version" OriginalFilename kadrelo.exe; do
    grep -qx -- "$expected" <<<"$strings" || { echo "no \"$expected\" in $exe's resources" >&2; exit 1; }
done
# The resource types at the top of the resource directory: 3 an icon's image,
# 14 the icon group Windows shows, 16 the version information.
types="$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n '/The .rsrc Resource Directory/,$p' |
    sed -n 's/^[0-9a-f]*   Entry: ID: \(0x[0-9a-f]*\),.*/\1/p')"
for type in 0x000003 0x00000e 0x000010; do
    grep -qx "$type" <<<"$types" || { echo "no resource of type $type in $exe" >&2; exit 1; }
done
echo "kadrelo.exe resources OK"
