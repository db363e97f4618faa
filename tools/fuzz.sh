#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz": clang's libFuzzer with AddressSanitizer
# and UBSan) and runs each for SECONDS from its seed corpus in fuzz/corpus/,
# all four at once. New inputs the fuzzers find go to build/fuzz/corpus/ (the
# seeds in the repository are only read); a crash, a leak, a hang or a failed
# property leaves its input in build/fuzz/findings/<target>/ and makes this
# script fail. Prints the executions per second of each target.
# Usage: tools/fuzz.sh [SECONDS] [TARGET...]   (default 60 s; targets: table prefs records template)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(table prefs records template)
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: tools/fuzz.sh [SECONDS] [TARGET...]" >&2
  exit 2
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j 8 --target "${targets[@]/#/fuzz_}"

out=build/fuzz
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$out/corpus/$t" "$out/findings/$t"
  # A run that takes over 10 s on one input is a hang; a table or a save is never that slow.
  "$out/fuzz/fuzz_$t" "$out/corpus/$t" "fuzz/corpus/$t" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$out/findings/$t/" >"$out/fuzz_$t.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then status=ok; else status=FAILED; failed=1; fi
  log="$out/fuzz_$t.log"
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  printf 'fuzz_%-9s %-6s %10s runs %8s exec/s  (%s)\n' "$t" "$status" "${execs:-?}" "${rate:-?}" "$log"
  if [ "$status" = FAILED ]; then
    grep -E "ERROR|runtime error|fuzz property failed|Test unit written|SUMMARY" "$log" | head -20 >&2 || true
  fi
done
exit "$failed"
