#!/usr/bin/env bash
# Installs the Debian packages Quayside needs to build, test and run, the
# browser build (Emscripten) and its test (Chromium, Node.js) included.
# As root it uses apt-get; otherwise it prints the exact line to run.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git ccache clang-format clang libclang-rt-dev
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libstb-dev libtinygltf-dev
  libsdl2-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libfreetype-dev libharfbuzz-dev libfontconfig-dev libicu-dev librsvg2-dev
  fonts-noto-core fonts-noto-cjk fonts-noto-ui-core
  xvfb xauth valgrind
  emscripten chromium nodejs
)
# npm drives the browser test (puppeteer-core). A node installed from
# elsewhere usually brings its own npm, and Debian's npm package would clash
# with it: it is asked for only when no npm is on the PATH.
if ! command -v npm >/dev/null 2>&1; then
  PACKAGES+=(npm)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Quayside needs these Debian packages. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
