#!/usr/bin/env bash
# Builds Kadrelo for 64-bit Windows on Debian: installs the missing packages of
# scripts/packages/windows.txt, cross-builds Qt from Debian's own qt6-base
# source (the host Qt's version) and GoogleTest once into a cache outside the
# clone, then builds the game and its tests in build-windows/ and packs a
# portable zip and the installer there.
#
#   KADRELO_CACHE_DIR         the cache (default /var/cache/kadrelo)
#   KADRELO_WINDOWS_BUILD_DIR the game's build folder (default build-windows)
#   KADRELO_CMAKE_ARGS        more arguments for the game's configure step
#   KADRELO_JOBS              parallel jobs (default: the CPUs this may use)
set -euo pipefail

repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${KADRELO_WINDOWS_BUILD_DIR:-$repo_root/build-windows}"
cache_dir="${KADRELO_CACHE_DIR:-/var/cache/kadrelo}"
jobs="${KADRELO_JOBS:-$(nproc)}"
toolchain="$repo_root/cmake/toolchains/mingw-w64-x86_64.cmake"
triple=x86_64-w64-mingw32

sudo=()
if [[ "$(id -u)" -ne 0 ]]; then
    sudo=(sudo)
fi

say() { printf '== %s\n' "$*"; }

# apt-get source needs deb-src lines. Where the machine has none, they are made
# from its own deb lines, so the sources come from the mirror it already uses.
enable_source_packages() {
    if apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -qx Sources; then
        return
    fi
    local deb822=(/etc/apt/sources.list.d/*.sources) out=""
    local file
    for file in "${deb822[@]}"; do
        [[ -f "$file" ]] || continue
        # Each stanza whose Types has deb, again with deb-src; other fields kept.
        out+="$(awk '
            function flush() { if (stanza != "" && isdeb && enabled) print stanza "\n"; stanza = ""; isdeb = 0; enabled = 1 }
            BEGIN { enabled = 1 }
            /^[[:space:]]*$/ { flush(); next }
            /^#/ { next }
            /^Types:/ { if ($0 ~ /[[:space:]]deb([[:space:]]|$)/) isdeb = 1; stanza = stanza "Types: deb-src\n"; next }
            /^Enabled:[[:space:]]*no/ { enabled = 0 }
            { stanza = stanza $0 "\n" }
            END { flush() }' "$file")"$'\n'
    done
    local list_lines=""
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [[ -f "$file" ]] || continue
        list_lines+="$(sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file")"$'\n'
    done
    say "Enabling source packages of the machine's own mirrors"
    if [[ -n "${out//[[:space:]]/}" ]]; then
        printf '%s' "$out" | "${sudo[@]}" tee /etc/apt/sources.list.d/kadrelo-deb-src.sources >/dev/null
    fi
    if [[ -n "${list_lines//[[:space:]]/}" ]]; then
        printf '%s' "$list_lines" | "${sudo[@]}" tee /etc/apt/sources.list.d/kadrelo-deb-src.list >/dev/null
    fi
    "${sudo[@]}" apt-get update
}

# The cache must be writable by whoever builds: the system's default folder is
# made with sudo and given to them; a folder of their own must be theirs.
prepare_cache() {
    if ! mkdir -p "$cache_dir" 2>/dev/null || [[ ! -w "$cache_dir" ]]; then
        if [[ -z "${KADRELO_CACHE_DIR:-}" && "$(id -u)" -ne 0 ]]; then
            "${sudo[@]}" mkdir -p "$cache_dir"
            "${sudo[@]}" chown "$(id -u):$(id -g)" "$cache_dir"
        fi
    fi
    [[ -w "$cache_dir" ]] || { echo "cannot write the cache $cache_dir" >&2; exit 1; }
}

compiler_version() {
    printf '%s-%s' "$("$triple-g++-posix" -dumpfullversion)" \
        "$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)"
}

hash_of() { printf '%s\n' "$@" | cat - "$toolchain" | sha256sum | cut -c1-12; }

# What Qt for Windows is built with: only what the game and its tests use
# (Core, Gui, Widgets, Test, the windows and offscreen platforms, the Windows
# styles), as shared libraries with Qt's own copies of the third-party code.
qt_options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_HOST_PATH=/usr
    "-DQT_HOST_PATH_CMAKE_DIR=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || echo x86_64-linux-gnu)/cmake"
    -DFEATURE_sql=OFF
    -DFEATURE_network=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_icu=OFF
    -DFEATURE_glib=OFF
    -DFEATURE_vulkan=OFF
    # FEATURE_opengl=OFF alone leaves dynamic GL on in the windows platform.
    -DINPUT_opengl=no
    -DFEATURE_opengl=OFF
    # Debian's source leaves out the Wintab headers tablet events need.
    -DFEATURE_tabletevent=OFF
    -DFEATURE_system_zlib=OFF
    -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_freetype=OFF
    -DFEATURE_system_png=OFF
    -DFEATURE_system_doubleconversion=OFF
    -DFEATURE_jpeg=OFF
    -DFEATURE_gif=OFF
    -DFEATURE_graphicsview=OFF -DFEATURE_graphicseffect=OFF -DFEATURE_filedialog=OFF -DFEATURE_colordialog=OFF -DFEATURE_fontdialog=OFF -DFEATURE_wizard=OFF -DFEATURE_mdiarea=OFF -DFEATURE_calendarwidget=OFF -DFEATURE_datetimeedit=OFF -DFEATURE_dockwidget=OFF -DFEATURE_undoview=OFF -DFEATURE_undogroup=OFF -DFEATURE_undostack=OFF -DFEATURE_undocommand=OFF -DFEATURE_splashscreen=OFF -DFEATURE_lcdnumber=OFF -DFEATURE_dial=OFF -DFEATURE_keysequenceedit=OFF -DFEATURE_columnview=OFF -DFEATURE_toolbox=OFF -DFEATURE_syntaxhighlighter=OFF -DFEATURE_textodfwriter=OFF -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF -DFEATURE_style_stylesheet=OFF -DFEATURE_movie=OFF -DFEATURE_pdf=OFF
)

# Configures, builds and installs a CMake source for Windows in WORK, puts the
# installed tree at PREFIX only once it is whole, so that a broken build is
# never taken for one, and removes WORK.
#   cross_build_into SOURCE WORK PREFIX CMAKE_OPTION...
cross_build_into() {
    local source="$1" work="$2" prefix="$3"
    shift 3
    cmake -S "$source" -B "$work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        "$@"
    cmake --build "$work/build" --parallel "$jobs"
    DESTDIR="$work/stage" cmake --install "$work/build"
    mv "$work/stage$prefix" "$prefix"
    rm -rf "$work"
    trap - EXIT
}

build_qt() {
    local version key prefix work
    version="$(dpkg-query -W -f='${Version}' qt6-base-dev)"
    key="$version-mingw$(compiler_version)-$(hash_of "${qt_options[@]}")"
    key="${key//[^A-Za-z0-9.+_-]/_}"
    prefix="$cache_dir/qt-windows/$key"
    qt_prefix="$prefix"
    if [[ -f "$prefix/lib/cmake/Qt6/Qt6Config.cmake" ]]; then
        say "Qt for Windows from the cache: $prefix"
        return
    fi
    enable_source_packages
    say "Building Qt $version for Windows into $prefix"
    mkdir -p "$cache_dir/qt-windows"
    work="$(mktemp -d "$cache_dir/qt-windows/.build-XXXXXX")"
    trap 'rm -rf "$work"' EXIT
    (cd "$work" && apt-get source --only-source "qt6-base=$version")
    local source
    source="$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)"
    cross_build_into "$source" "$work" "$prefix" "${qt_options[@]}"
}

build_googletest() {
    local version key prefix work
    version="$(dpkg-query -W -f='${Version}' googletest)"
    local gtest_options=(-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -Dgtest_disable_pthreads=OFF)
    key="$version-mingw$(compiler_version)-$(hash_of "${gtest_options[@]}")"
    key="${key//[^A-Za-z0-9.+_-]/_}"
    prefix="$cache_dir/googletest-windows/$key"
    gtest_prefix="$prefix"
    if [[ -f "$prefix/lib/cmake/GTest/GTestConfig.cmake" ]]; then
        say "GoogleTest for Windows from the cache: $prefix"
        return
    fi
    say "Building GoogleTest $version for Windows into $prefix"
    mkdir -p "$cache_dir/googletest-windows"
    work="$(mktemp -d "$cache_dir/googletest-windows/.build-XXXXXX")"
    trap 'rm -rf "$work"' EXIT
    cross_build_into /usr/src/googletest "$work" "$prefix" "${gtest_options[@]}"
}

# The game, its tests and its packages, with warnings as errors.
build_game() {
    export KADRELO_QT_WINDOWS="$qt_prefix" KADRELO_GTEST_WINDOWS="$gtest_prefix"
    say "Building Kadrelo for Windows in $build_dir"
    # shellcheck disable=SC2086 # KADRELO_CMAKE_ARGS is a list of arguments
    cmake --preset windows -S "$repo_root" -B "$build_dir" -DKADRELO_WERROR=ON ${KADRELO_CMAKE_ARGS:-}
    cmake --build "$build_dir" --parallel "$jobs"
    cmake --build "$build_dir" --target windows_packages
    say "Made $(cd "$build_dir" && ls Kadrelo-*-setup.exe Kadrelo-*-windows-x64.zip | tr '\n' ' ')"
    say "Tests under Wine: ctest --test-dir $build_dir -L windows"
}

bash "$repo_root/scripts/install-packages.sh" windows
prepare_cache
build_qt
build_googletest
build_game
