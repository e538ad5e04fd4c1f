#!/usr/bin/env bash
# Prints the Debian mirror this machine's apt sources use for its own release
# (not its security or updates archive): the first such URI in
# /etc/apt/sources.list.d/*.sources (deb822) or /etc/apt/sources.list.
set -euo pipefail
codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"

# deb822 stanzas: Types, URIs and Suites of each, one stanza per blank-line block.
shopt -s nullglob
stanzas=(/etc/apt/sources.list.d/*.sources)
mirror=""
((${#stanzas[@]} == 0)) || mirror="$(cat "${stanzas[@]}" | awk -v codename="$codename" '
    function flush() {
        if (types ~ /(^| )deb( |$)/ && uris != "" && mirror == "")
            for (i = 1; i <= split(suites, s, " "); i++)
                if (s[i] == codename || (codename == "" && s[i] !~ /-/)) { split(uris, u, " "); mirror = u[1] }
        types = uris = suites = ""
    }
    /^[[:space:]]*$/ { flush(); next }
    /^[[:space:]]*#/ { next }
    tolower($1) == "types:" { $1 = ""; types = $0 }
    tolower($1) == "uris:" { $1 = ""; uris = $0 }
    tolower($1) == "suites:" { $1 = ""; suites = $0 }
    END { flush(); print mirror }')"

if [[ -z "$mirror" && -r /etc/apt/sources.list ]]; then
    # One-line form: deb [options] URI SUITE COMPONENTS...
    mirror="$(awk -v codename="$codename" '
        $1 == "deb" {
            n = 2
            if ($2 ~ /^\[/) { while ($n !~ /\]$/) n++; n++ }
            if ($(n + 1) == codename || (codename == "" && $(n + 1) !~ /-/)) { print $n; exit }
        }' /etc/apt/sources.list)"
fi

[[ -n "$mirror" ]] || { echo "$0: no Debian mirror found in the apt sources" >&2; exit 1; }
echo "${mirror%/}"
