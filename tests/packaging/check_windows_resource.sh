#!/usr/bin/env bash
# Compiles the Windows resources with the MinGW resource compiler and reads the
# version information back, so the resource script cannot rot on Linux.
#   check_windows_resource.sh RC_FILE
set -euo pipefail
rc="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mingw_include=/usr/x86_64-w64-mingw32/include

# The host's preprocessor stands in for MinGW's compiler, which is not needed here.
x86_64-w64-mingw32-windres --preprocessor=gcc --preprocessor-arg=-E \
    --preprocessor-arg=-xc-header --preprocessor-arg=-DRC_INVOKED \
    --preprocessor-arg=-D_WIN32 --preprocessor-arg=-D_WIN64 --preprocessor-arg=-nostdinc \
    -I"$mingw_include" -i "$rc" -O coff -o "$work/kadrelo.res.o"
x86_64-w64-mingw32-windres -J coff -i "$work/kadrelo.res.o" -O rc > "$work/decoded.rc"
grep -q 'FILEVERSION 1, 1, 0, 0' "$work/decoded.rc"
grep -q 'VALUE "ProductName", "Kadrelo"' "$work/decoded.rc"
grep -q 'VALUE "FileVersion", "1.01"' "$work/decoded.rc"
# 3秒でぴったし3秒で止めていただきます and つまんないかもしれません, as UTF-16
grep -q 'VALUE "FileDescription", L"3\\x79d2\\x3067\\x3074\\x3063\\x305f\\x30573\\x79d2' "$work/decoded.rc"
grep -q 'VALUE "Comments", L"\\x3064\\x307e\\x3093\\x306a\\x3044' "$work/decoded.rc"
grep -q 'RT_GROUP_ICON' "$work/decoded.rc"
echo "Windows resources OK"
