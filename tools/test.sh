#!/usr/bin/env bash
# Builds Quayside and runs the whole test suite, in the release and the
# asan (AddressSanitizer + UndefinedBehaviorSanitizer) presets.
# Usage: tools/test.sh [preset...]   (default: release asan)
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
tools/lint.sh   # formatting and the layers, before anything is built
presets=("$@")
[ ${#presets[@]} -eq 0 ] && presets=(release asan)
jobs=$(nproc)
for preset in "${presets[@]}"; do
  echo "== $preset =="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
