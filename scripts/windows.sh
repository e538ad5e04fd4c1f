#!/usr/bin/env bash
# Builds Kadrelo for 64-bit Windows, on Debian 12, 13 or testing, with one
# toolchain whatever the machine runs: Debian 13's MinGW-w64 and Qt cross-built
# from Debian 13's qt6-base source (Qt 6.8 LTS). On Debian 13 it builds
# directly; elsewhere in the cached Debian 13 chroot (scripts/debian13.sh),
# which sees the clone at its own path. Qt and GoogleTest for Windows are
# built once into the cache of that Debian 13; then the game and its tests go
# into build-windows/ with a portable zip and the installer.
#
# Then `scripts/windows.sh test` runs the Windows build's tests
# (`ctest --preset windows`) under this machine's own Wine, installing what
# they need (scripts/packages/wine*.txt): build-windows/ carries the Qt and
# MinGW DLLs the tests load, so the folder runs as well outside the chroot as
# inside it. Where this release packages no Wine (testing, today), they run
# under Debian 13's, in its chroot.
#
#   KADRELO_CACHE_DIR         the Debian 13 side's cache (default /var/cache/kadrelo)
#   KADRELO_WINDOWS_BUILD_DIR the game's build folder (default build-windows)
#   KADRELO_CMAKE_ARGS        more arguments for the game's configure step
#   KADRELO_JOBS              parallel jobs (default: the CPUs this may use)
set -euo pipefail

repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)"
# shellcheck source=scripts/lib/cache.sh
. "$repo_root/scripts/lib/cache.sh"
codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"

say() { printf '== %s\n' "$*"; }

# Whether this release has a Wine of its own to run the tests with.
wine_here() {
    [[ "$codename" == trixie ]] || apt-cache policy wine 2>/dev/null | grep -q 'Candidate: [0-9]'
}

if [[ "${1:-}" == test ]]; then
    if ! wine_here; then
        say "No Wine in this release: the tests run under Debian 13's"
        exec bash "$repo_root/scripts/debian13.sh" bash "$repo_root/scripts/windows.sh" test
    fi
    bash "$repo_root/scripts/install-packages.sh" wine
    cd "$repo_root"
    exec ctest --preset windows --parallel "${KADRELO_JOBS:-$(nproc)}"
fi

# Outside Debian 13: what the tests under Wine need on this machine, then the
# build itself in Debian 13.
if [[ "$codename" != trixie ]]; then
    if wine_here; then
        bash "$repo_root/scripts/install-packages.sh" wine
    fi
    say "Building in Debian 13 (scripts/debian13.sh)"
    exec bash "$repo_root/scripts/debian13.sh" bash "$repo_root/scripts/windows.sh"
fi

build_dir="${KADRELO_WINDOWS_BUILD_DIR:-$repo_root/build-windows}"
cache_dir="${KADRELO_CACHE_DIR:-/var/cache/kadrelo}"
jobs="${KADRELO_JOBS:-$(nproc)}"
toolchain="$repo_root/cmake/toolchains/mingw-w64-x86_64.cmake"
triple=x86_64-w64-mingw32

# What runs now, named when it fails; and the scratch folder of a build into
# the cache, removed however the script ends, so that the cache never holds a
# half-made tree.
step=""
scratch=""
finish() {
    local status=$?
    trap - EXIT
    [[ -n "$scratch" ]] && rm -rf "$scratch"
    if ((status != 0)); then
        echo "$0: failed at: ${step:-start}" >&2
    fi
    exit "$status"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

compiler_version() {
    printf '%s-%s' "$("$triple-g++-posix" -dumpfullversion)" \
        "$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)"
}

hash_of() { printf '%s\n' "$@" | cat - "$toolchain" | sha256sum | cut -c1-12; }

# What Qt for Windows is built with: only what the game and its tests load
# (Core, Gui, Widgets, Test, the windows and offscreen platforms, the Windows
# styles), as shared libraries with Qt's own copies of the third-party code.
# The Windows 11 style draws its menus' shadows with QGraphicsDropShadowEffect
# and asks for the application's style sheet, so the graphics effects, the
# graphics view they need and style sheets stay.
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
    -DFEATURE_filedialog=OFF -DFEATURE_colordialog=OFF -DFEATURE_fontdialog=OFF -DFEATURE_wizard=OFF -DFEATURE_mdiarea=OFF -DFEATURE_calendarwidget=OFF -DFEATURE_datetimeedit=OFF -DFEATURE_dockwidget=OFF -DFEATURE_undoview=OFF -DFEATURE_undogroup=OFF -DFEATURE_undostack=OFF -DFEATURE_undocommand=OFF -DFEATURE_splashscreen=OFF -DFEATURE_lcdnumber=OFF -DFEATURE_dial=OFF -DFEATURE_keysequenceedit=OFF -DFEATURE_columnview=OFF -DFEATURE_toolbox=OFF -DFEATURE_syntaxhighlighter=OFF -DFEATURE_textodfwriter=OFF -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF -DFEATURE_movie=OFF -DFEATURE_pdf=OFF
)

# Configures, builds and installs a CMake source for Windows in a scratch
# folder beside PREFIX, and moves the installed tree to PREFIX only once it is
# whole, so that a broken build is never taken for one.
#   cross_build_into SOURCE PREFIX CMAKE_OPTION...
cross_build_into() {
    local source="$1" prefix="$2" started=$SECONDS
    shift 2
    mkdir -p "$(dirname "$prefix")"
    scratch="$(mktemp -d "$(dirname "$prefix")/.build-XXXXXX")"
    step="configure $(basename "$(dirname "$prefix")")"
    cmake -S "$source" -B "$scratch/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        "$@"
    step="build $(basename "$(dirname "$prefix")")"
    cmake --build "$scratch/build" --parallel "$jobs"
    step="install $(basename "$(dirname "$prefix")")"
    DESTDIR="$scratch/stage" cmake --install "$scratch/build" >/dev/null
    rm -rf "$prefix"
    mv "$scratch/stage$prefix" "$prefix"
    rm -rf "$scratch"
    scratch=""
    say "Built $(basename "$(dirname "$prefix")") in $(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s"
}

build_qt() {
    local version key prefix source
    version="$(dpkg-query -W -f='${Version}' qt6-base-dev)"
    key="$version-mingw$(compiler_version)-$(hash_of "${qt_options[@]}")"
    key="${key//[^A-Za-z0-9.+_-]/_}"
    prefix="$cache_dir/qt-windows/$key"
    qt_prefix="$prefix"
    if [[ -f "$prefix/lib/cmake/Qt6/Qt6Config.cmake" ]]; then
        say "Qt for Windows from the cache: $prefix"
        return
    fi
    step="fetch the qt6-base $version source"
    # shellcheck source=scripts/lib/qt-source.sh
    . "$repo_root/scripts/lib/qt-source.sh"
    source="$(qt_source "$cache_dir" "$version")"
    say "Building Qt $version for Windows into $prefix"
    cross_build_into "$source" "$prefix" "${qt_options[@]}"
}

build_googletest() {
    local version key prefix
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
    cross_build_into /usr/src/googletest "$prefix" "${gtest_options[@]}"
}

# The game, its tests and its packages, with warnings as errors.
build_game() {
    export KADRELO_QT_WINDOWS="$qt_prefix" KADRELO_GTEST_WINDOWS="$gtest_prefix"
    say "Building Kadrelo for Windows in $build_dir"
    step="configure the game"
    # shellcheck disable=SC2086 # KADRELO_CMAKE_ARGS is a list of arguments
    cmake --preset windows -S "$repo_root" -B "$build_dir" -DKADRELO_WERROR=ON ${KADRELO_CMAKE_ARGS:-}
    step="build the game"
    cmake --build "$build_dir" --parallel "$jobs"
    step="pack the zip and the installer"
    cmake --build "$build_dir" --target windows_packages
    say "Made $(cd "$build_dir" && ls Kadrelo-*-setup.exe Kadrelo-*-windows-x64.zip | tr '\n' ' ')"
    say "Tests under Wine: scripts/windows.sh test"
}

step="install the packages"
bash "$repo_root/scripts/install-packages.sh" windows
step="prepare the cache"
cache_prepare "$cache_dir"
build_qt
build_googletest
build_game
step=""
