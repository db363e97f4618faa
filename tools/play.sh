#!/usr/bin/env bash
# Builds Quayside (release) and starts the game. Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
exec build/release/app/quayside "$@"
