#!/usr/bin/env bash
# The rules every change keeps, checked before the build:
#   1. the code is formatted with the project's .clang-format;
#   2. includes follow the layers app -> game -> engine: engine/ includes
#      nothing of game/ or app/, and game/ nothing of app/.
# Usage: tools/lint.sh          (exits non-zero and lists what breaks a rule)
#        tools/lint.sh --fix    (formats the code in place, then checks the layers)
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
mapfile -t sources < <(git ls-files -co --exclude-standard '*.cpp' '*.h' '*.hpp' '*.cc')

if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${sources[@]}"
fi
if ! clang-format --dry-run -Werror "${sources[@]}"; then
  echo "lint: the files above are not formatted; run tools/lint.sh --fix" >&2
  status=1
fi

# A layer may include only itself and the layers below it.
check_layer() {
  local layer=$1 forbidden=$2
  local hits
  hits=$(git ls-files -co --exclude-standard "$layer/" |
         grep -E '\.(cpp|h|hpp|cc)$' |
         xargs -r grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]+[\"<]($forbidden)/" || true)
  if [ -n "$hits" ]; then
    echo "$hits" >&2
    echo "lint: $layer/ must not include ${forbidden//|//, }/ (dependencies point app -> game -> engine)" >&2
    status=1
  fi
}
check_layer engine 'game|app'
check_layer game 'app'

exit $status
