#!/usr/bin/env bash
# Sets up and builds Kadrelo, then starts the game.
set -euo pipefail
repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$repo_root/scripts/setup.sh"
exec "${KADRELO_BUILD_DIR:-$repo_root/build}/app/kadrelo"
