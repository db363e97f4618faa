#!/usr/bin/env bash
# Builds the browser version of Quayside (the `web` preset: WebAssembly and
# WebGL 2 with Debian's Emscripten) into build/web/site and serves it on
# 127.0.0.1 for a person to open; on a phone in the same network, forward
# the port or serve the folder from any web server.
# Usage: tools/web.sh [--build-only] [--port N]   (default port 8080)
set -euo pipefail
cd "$(dirname "$0")/.."
build_only=0
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) build_only=1 ;;
    --port) port=${2:?--port needs a number}; shift ;;
    *) echo "usage: tools/web.sh [--build-only] [--port N]" >&2; exit 2 ;;
  esac
  shift
done
tools/deps.sh
cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc)"
[ "$build_only" -eq 1 ] && exit 0
echo "Open http://127.0.0.1:${port}/ (Ctrl+C stops the server)"
exec node web/serve.mjs --root build/web/site --port "$port"
