#!/usr/bin/env bash
# Builds Quayside and runs the whole test suite, in the release and the
# asan (AddressSanitizer + UndefinedBehaviorSanitizer) presets and the
# browser build (web: the page played in headless Chromium), then runs each
# fuzz target for a short fixed time (tools/fuzz.sh); a crash fails the run.
# Usage: tools/test.sh [preset...]   (default: release asan web)
#        QS_FUZZ_SECONDS=N tools/test.sh   (seconds per fuzz target, default 20; 0 skips)
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
tools/lint.sh   # formatting and the layers, before anything is built
presets=("$@")
[ ${#presets[@]} -eq 0 ] && presets=(release asan web)
jobs=$(nproc)
for preset in "${presets[@]}"; do
  echo "== $preset =="
  if [ "$preset" = web ]; then
    # The browser test's DevTools client, exactly as locked (no browser download).
    if [ ! -d tests/web/node_modules ] || [ tests/web/package-lock.json -nt tests/web/node_modules ]; then
      (cd tests/web && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
    fi
  fi
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
fuzz_seconds=${QS_FUZZ_SECONDS:-20}
if [ "$fuzz_seconds" -gt 0 ]; then
  echo "== fuzz (${fuzz_seconds} s per target) =="
  tools/fuzz.sh "$fuzz_seconds"
fi
