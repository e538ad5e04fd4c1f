#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop needs:
# the program, a valid desktop entry and AppStream metainfo, and every icon size.
#   check_install.sh BUILD_DIR APP_ID
set -euo pipefail
build_dir="$1" app_id="$2"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build_dir" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/kadrelo"
desktop-file-validate "$prefix/share/applications/$app_id.desktop"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$app_id.metainfo.xml"
for size in 32 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    file "$icon" | grep -q "PNG image data, $size x $size," ||
        { echo "missing or wrong icon: $icon" >&2; exit 1; }
done
grep -qx "Icon=$app_id" "$prefix/share/applications/$app_id.desktop"
echo "install layout OK"
