#!/usr/bin/env bash
# Builds the .deb, lets lintian look for errors and missing hardening, and
# starts the packaged program.
#   check_deb.sh BUILD_DIR
set -euo pipefail
build_dir="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

(cd "$work" && cpack --config "$build_dir/CPackConfig.cmake" -G DEB >/dev/null)
deb="$(ls "$work"/kadrelo_*.deb)"
dpkg-deb --field "$deb" Depends | tee "$work/depends"
for needed in libqt6widgets6 qt6-qpa-plugins fonts-ipafont-gothic fonts-motoya-l-maruberi libcanberra; do
    grep -q "$needed" "$work/depends" || { echo "Depends lacks $needed" >&2; exit 1; }
done
# The sound server, and libcanberra's backend for it, are the desktop's own.
dpkg-deb --field "$deb" Recommends | tee "$work/recommends"
if grep -E -i 'pulse|pipewire|jack' "$work/recommends"; then
    echo "Recommends names a sound server" >&2
    exit 1
fi
# From Debian 13 on lintian warns appstream-metadata-validation-failed: that is
# AppStream 1.0's url-homepage-missing, the one warning check_install.sh
# accepts (the project has no homepage), and it checks the metainfo for any
# other. Warnings do not fail this check; errors do.
lintian --fail-on error --display-info --tag-display-limit 0 "$deb" | tee "$work/lintian"
# The program is built with dpkg-buildflags' hardening (CMakeLists.txt): none of
# lintian's hardening tags, which are of severity info, is there.
if grep -E ': hardening-' "$work/lintian"; then
    echo "lintian finds hardening missing" >&2
    exit 1
fi

# The packaged program starts and keeps running until it is stopped. Where the
# package puts it is read from the package itself.
dpkg-deb -x "$deb" "$work/unpacked"
program="$(dpkg-deb -c "$deb" | awk '$1 ~ /^-..x/ && $NF ~ /\/bin\/kadrelo$/ { print $NF }')"
[[ -n "$program" ]] || { echo "the package holds no kadrelo program" >&2; exit 1; }
status=0
QT_QPA_PLATFORM=offscreen timeout 3 "$work/unpacked/${program#./}" || status=$?
[[ "$status" -eq 124 ]] || { echo "the packaged program exited with $status" >&2; exit 1; }
echo "package OK: $(basename "$deb")"
