# shellcheck shell=bash
# Debian's qt6-base source, fetched once into the cache and shared by the
# Windows and web builds of Qt. The deb-src lines are made from the machine's
# own deb lines in a private apt configuration in a scratch folder, so the
# machine's apt sources and lists are left as they were. Sourced, not run.

# Prints the folder of the unpacked qt6-base source of VERSION (a Debian
# version, such as the installed qt6-base-dev's) under CACHE, fetching and
# unpacking it first when it is not there. Unpacked beside its place and moved
# there only when whole.
#   qt_source CACHE VERSION
qt_source() {
    local cache="$1" version="$2" dir scratch file
    dir="$cache/qt-source/${version//[^A-Za-z0-9.+_-]/_}"
    if [[ -f "$dir/qt6-base/CMakeLists.txt" ]]; then
        printf '%s\n' "$dir/qt6-base"
        return
    fi
    mkdir -p "$cache/qt-source"
    scratch="$(mktemp -d "$cache/qt-source/.fetch-XXXXXX")"
    # A failure below leaves only the scratch folder, removed here.
    (
        trap 'rm -rf "$scratch"' EXIT
        chmod 755 "$scratch"
        mkdir -p "$scratch/lists/partial" "$scratch/archives/partial" "$scratch/parts"
        : >"$scratch/sources.list"
        for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
            [[ -f "$file" ]] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file" >>"$scratch/sources.list"
        done
        for file in /etc/apt/sources.list.d/*.sources; do
            [[ -f "$file" ]] || continue
            sed 's/^Types:.*/Types: deb-src/' "$file" >"$scratch/parts/$(basename "$file")"
        done
        local apt=(apt-get -q
            -o "Dir::Etc::SourceList=$scratch/sources.list"
            -o "Dir::Etc::SourceParts=$scratch/parts"
            -o "Dir::State::Lists=$scratch/lists"
            -o "Dir::Cache::Archives=$scratch/archives"
            -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache=")
        echo "Fetching the qt6-base $version source" >&2
        "${apt[@]}" update >&2
        (cd "$scratch" && "${apt[@]}" source --download-only --only-source "qt6-base=$version" >&2)
        mkdir -p "$scratch/unpacked"
        dpkg-source --no-check -x "$scratch"/qt6-base_*.dsc "$scratch/unpacked/qt6-base" >&2
        rm -rf "$dir"
        mkdir -p "$dir"
        mv "$scratch/unpacked/qt6-base" "$dir/qt6-base"
    ) || return 1
    printf '%s\n' "$dir/qt6-base"
}
