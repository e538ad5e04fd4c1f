#!/usr/bin/env bash
# Runs a Windows program under 64-bit Wine, in a fresh Wine prefix of its own
# that is removed afterwards, and returns the program's exit status. The
# build's tools and tests run through it (CMAKE_CROSSCOMPILING_EMULATOR).
#
#   KADRELO_WINE_DLL_PATH  host folders of the DLLs the program needs (Qt's,
#                          the MinGW runtime's), separated by colons
#   KADRELO_WINE_FONT_DIR  a host folder of fonts for Qt's offscreen platform,
#                          which on Windows draws only with the fonts of one
#
# Qt's messages go to standard error, where a console program's would, rather
# than to the debugger's output.
# Wine passes no QT_* variable on to the program, but turns WINEQT_X into
# QT_X; so each QT_X here goes on as WINEQT_X.
set -euo pipefail

prefix="$(mktemp -d "${TMPDIR:-/tmp}/kadrelo-wine.XXXXXX")"
cleanup() {
    WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
    WINEPREFIX="$prefix" wineserver -w 2>/dev/null || true
    rm -rf "$prefix"
}
trap cleanup EXIT

export WINEPREFIX="$prefix"
export WINEARCH=win64
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko: nothing here needs .NET or a web view, and without this
# line Wine offers to download them; and no menu entries for the host.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}"

to_windows_path() {
    local path="$1"
    printf 'Z:%s' "${path//\//\\}"
}
winepath=()
IFS=: read -r -a dll_dirs <<<"${KADRELO_WINE_DLL_PATH:-}"
for dir in "${dll_dirs[@]}"; do
    [[ -n "$dir" ]] && winepath+=("$(to_windows_path "$dir")")
done
WINEPATH="$(IFS=';'; echo "${winepath[*]:-}")"
export WINEPATH

export QT_FORCE_STDERR_LOGGING=1
if [[ -n "${KADRELO_WINE_FONT_DIR:-}" ]]; then
    QT_QPA_FONTDIR="$(to_windows_path "$KADRELO_WINE_FONT_DIR")"
    export QT_QPA_FONTDIR
fi
while IFS='=' read -r name _; do
    if [[ "$name" == QT_* ]]; then
        export "WINE$name=${!name}"
    fi
done < <(env)

status=0
wine "$@" || status=$?
exit "$status"
