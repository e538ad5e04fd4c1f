#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop needs:
# the program, a valid desktop entry and AppStream metainfo, and every icon size,
# and that the entry's StartupWMClass is the class the program's windows carry:
# the application name the program sets, which Qt puts in WM_CLASS.
#   check_install.sh BUILD_DIR APP_ID
set -euo pipefail
build_dir="$1" app_id="$2"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build_dir" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/kadrelo"
desktop-file-validate "$prefix/share/applications/$app_id.desktop"
# The project has no homepage, and none is made up: AppStream 1.0 (Debian 13)
# warns of that, url-homepage-missing, and that one warning is accepted. Any
# other warning or error fails the check (0.16, Debian 12, warns of nothing).
metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"
if ! appstreamcli validate --no-net --pedantic "$metainfo" | tee "$prefix/validation"; then
    grep -q -E '^W: [^ ]+: url-homepage-missing$' "$prefix/validation" &&
        ! grep -E '^[EW]: ' "$prefix/validation" | grep -v -q -E ': url-homepage-missing$' ||
        { echo "invalid AppStream metainfo: $metainfo" >&2; exit 1; }
fi
for size in 32 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    file "$icon" | grep -q "PNG image data, $size x $size," ||
        { echo "missing or wrong icon: $icon" >&2; exit 1; }
done
entry="$prefix/share/applications/$app_id.desktop"
grep -qx "Icon=$app_id" "$entry"
wm_class="$(sed -n 's/.*productName = "\(.*\)";/\1/p' "$build_dir/ui/version.h")"
[[ -n "$wm_class" ]] || { echo "no application name in $build_dir/ui/version.h" >&2; exit 1; }
grep -qx "StartupWMClass=$wm_class" "$entry" ||
    { echo "StartupWMClass is not the windows' class $wm_class: $entry" >&2; exit 1; }
echo "install layout OK"
