#!/usr/bin/env bash
# Builds Kadrelo for the browser: in Debian 13 (this machine, or its cached
# chroot through scripts/debian13.sh), installs the missing packages of
# scripts/packages/web.txt, builds Qt for WebAssembly from Debian's own
# qt6-base source once into a cache outside the clone, then builds the game
# and leaves a static page in build-web/ (index.html, the .wasm and .js, the
# fonts, the manifest and service worker, the icons, each also as .gz and .br),
# and readies the browser tests (ctest --preset web) on the machine itself:
# Debian's Chromium and the driver from npm (scripts/packages/web-tests.txt).
#
#   KADRELO_CACHE_DIR      the cache (default /var/cache/kadrelo)
#   KADRELO_WEB_BUILD_DIR  the game's build folder (default build-web)
#   KADRELO_CMAKE_ARGS     more arguments for the game's configure step
#   KADRELO_JOBS           parallel jobs (default: the CPUs this may use)
#   KADRELO_WEB_TRIM       0 builds Qt with every module and feature the game
#                          could do without, to measure what trimming saves
set -euo pipefail

repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)"
# shellcheck source=scripts/lib/cache.sh
. "$repo_root/scripts/lib/cache.sh"

say() { printf '== %s\n' "$*"; }

# The browser tests' driver, playwright-core, as the lockfile names it; it
# drives Debian's Chromium and downloads no browser of its own. On the machine
# itself, where the tests run.
install_test_driver() {
    local folder="$repo_root/tests/web"
    if ! command -v npm >/dev/null; then
        bash "$repo_root/scripts/install-packages.sh" web-tests-npm
    fi
    if [[ ! -f "$folder/node_modules/.package-lock.json" ||
        "$folder/package-lock.json" -nt "$folder/node_modules/.package-lock.json" ]]; then
        say "Installing the browser tests' driver (npm ci)"
        (cd "$folder" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
    fi
}

# On the machine: the tests' packages and driver, then the rest in Debian 13.
if [[ -z "${KADRELO_WEB_IN_DEBIAN13:-}" ]]; then
    bash "$repo_root/scripts/install-packages.sh" web-tests
    install_test_driver
    export KADRELO_WEB_IN_DEBIAN13=1
    exec "$repo_root/scripts/debian13.sh" "$repo_root/scripts/web.sh" "$@"
fi

build_dir="${KADRELO_WEB_BUILD_DIR:-$repo_root/build-web}"
cache_dir="${KADRELO_CACHE_DIR:-/var/cache/kadrelo}"
jobs="${KADRELO_JOBS:-$(nproc)}"
emscripten_root=/usr/share/emscripten

# Qt's build and its CMake packages find Emscripten through an emsdk folder
# whose .emscripten names EMSCRIPTEN_ROOT below it; Debian's Emscripten is not
# laid out so, and a folder of two entries stands in for it.
#   make_emsdk_shim FOLDER
make_emsdk_shim() {
    mkdir -p "$1/upstream"
    ln -sfn "$emscripten_root" "$1/upstream/emscripten"
    printf "EMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'\n" >"$1/.emscripten"
}

# What Qt for WebAssembly is built with: one static, single-threaded Qt of
# Core, Gui and Widgets with the wasm platform. OpenGL stays, as the platform's
# backing store is built only with it (the widgets still paint into a 2D
# canvas). The rest is what the Windows build leaves out too.
qt_options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=OFF
    -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten
    -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_HOST_PATH=/usr
    "-DQT_HOST_PATH_CMAKE_DIR=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || echo x86_64-linux-gnu)/cmake"
    -DFEATURE_thread=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_network=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_testlib=OFF
    -DFEATURE_icu=OFF
    -DFEATURE_vulkan=OFF
    -DFEATURE_jpeg=OFF
    -DFEATURE_gif=OFF
)
if [[ "${KADRELO_WEB_TRIM:-1}" != 0 ]]; then
    qt_options+=(
        -DFEATURE_graphicsview=OFF -DFEATURE_graphicseffect=OFF -DFEATURE_filedialog=OFF
        -DFEATURE_colordialog=OFF -DFEATURE_fontdialog=OFF -DFEATURE_wizard=OFF
        -DFEATURE_mdiarea=OFF -DFEATURE_calendarwidget=OFF -DFEATURE_datetimeedit=OFF
        -DFEATURE_dockwidget=OFF -DFEATURE_undoview=OFF -DFEATURE_undogroup=OFF
        -DFEATURE_undostack=OFF -DFEATURE_undocommand=OFF -DFEATURE_splashscreen=OFF
        -DFEATURE_lcdnumber=OFF -DFEATURE_dial=OFF -DFEATURE_keysequenceedit=OFF
        -DFEATURE_columnview=OFF -DFEATURE_toolbox=OFF -DFEATURE_syntaxhighlighter=OFF
        -DFEATURE_textodfwriter=OFF -DFEATURE_textmarkdownreader=OFF
        -DFEATURE_textmarkdownwriter=OFF -DFEATURE_style_stylesheet=OFF -DFEATURE_movie=OFF
        -DFEATURE_pdf=OFF -DFEATURE_imageformat_bmp=OFF -DFEATURE_imageformat_ppm=OFF
        -DFEATURE_imageformat_xbm=OFF -DFEATURE_sessionmanager=OFF
    )
fi

emscripten_version() {
    "$emscripten_root/emcc" --version | sed -n '1s/.* \([0-9][0-9.]*\) .*/\1/p'
}

build_qt() {
    local version key prefix work source
    version="$(dpkg-query -W -f='${Version}' qt6-base-dev)"
    key="$version-emscripten$(emscripten_version)-$(printf '%s\n' "${qt_options[@]}" | sha256sum | cut -c1-12)"
    key="${key//[^A-Za-z0-9.+_-]/_}"
    prefix="$cache_dir/qt-wasm/$key"
    qt_prefix="$prefix"
    if [[ -f "$prefix/lib/cmake/Qt6/Qt6Config.cmake" ]]; then
        say "Qt for WebAssembly from the cache: $prefix"
        return
    fi
    # shellcheck source=scripts/lib/qt-source.sh
    . "$repo_root/scripts/lib/qt-source.sh"
    source="$(qt_source "$cache_dir" "$version")" || { echo "step failed: fetching the qt6-base source" >&2; exit 1; }
    say "Building Qt $version for WebAssembly into $prefix"
    mkdir -p "$cache_dir/qt-wasm"
    work="$(mktemp -d "$cache_dir/qt-wasm/.build-XXXXXX")"
    # Global, so that the trap still sees it once this function has returned.
    qt_work="$work"
    trap 'rm -rf "$qt_work"' EXIT
    make_emsdk_shim "$work/emsdk"
    local step
    step="configuring Qt"
    if EMSDK="$work/emsdk" cmake -S "$source" -B "$work/build" -G Ninja \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_TOOLCHAIN_FILE="$emscripten_root/cmake/Modules/Platform/Emscripten.cmake" \
        "${qt_options[@]}" >"$work/configure.log" 2>&1 &&
        step="building Qt" && EMSDK="$work/emsdk" cmake --build "$work/build" --parallel "$jobs" &&
        step="installing Qt" && DESTDIR="$work/stage" cmake --install "$work/build" >/dev/null; then
        make_emsdk_shim "$work/stage$prefix/emsdk"
        mv "$work/stage$prefix" "$prefix"
    else
        [[ "$step" == "configuring Qt" ]] && tail -n 40 "$work/configure.log" >&2
        echo "step failed: $step (nothing was put into $cache_dir/qt-wasm)" >&2
        exit 1
    fi
    rm -rf "$work"
    trap - EXIT
}

build_game() {
    export KADRELO_QT_WASM="$qt_prefix"
    say "Building Kadrelo for the browser in $build_dir"
    # shellcheck disable=SC2086 # KADRELO_CMAKE_ARGS is a list of arguments
    cmake --preset web -S "$repo_root" -B "$build_dir" \
        -DKADRELO_WEB_OUTPUT_CACHE="$cache_dir/web-outputs" ${KADRELO_CMAKE_ARGS:-}
    cmake --build "$build_dir" --parallel "$jobs"
    # The compressed copies of the newest builds are kept, the rest let go.
    # shellcheck disable=SC2012 # the cache's own files, named by hashes
    ls -1t "$cache_dir/web-outputs/compressed"/* 2>/dev/null | tail -n +41 | xargs -r rm -f
    say "Made $build_dir/index.html: serve the folder, e.g. python3 -m http.server -d $build_dir"
    say "Tests in Chromium: ctest --preset web"
}

bash "$repo_root/scripts/install-packages.sh" web
cache_prepare "$cache_dir"
build_qt
build_game
