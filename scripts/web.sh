#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the browser version (installing what is missing) into
# build/web/site and serves it on this machine, printing the address.
# Usage: scripts/web.sh [--host ADDR] [--port N] [--build-only]
#   --host 0.0.0.0 (or POPQUIZ_WEB_HOST=0.0.0.0) serves on every interface,
#   so a phone on the same network can open the game.
set -euo pipefail
cd "$(dirname "$0")/.."
host=${POPQUIZ_WEB_HOST:-127.0.0.1}
port=${POPQUIZ_WEB_PORT:-8080}
serve=1
while [ $# -gt 0 ]; do
  case "$1" in
    --host) host=${2:?--host needs an address}; shift 2 ;;
    --port) port=${2:?--port needs a number}; shift 2 ;;
    --build-only) serve=0; shift ;;
    *) echo "web.sh: unknown option '$1' (use --host ADDR, --port N or --build-only)" >&2; exit 2 ;;
  esac
done
scripts/deps.sh build web
cmake --preset web >/dev/null
cmake --build --preset web -j"$(nproc)"
[ "$serve" = 1 ] || exit 0
exec node tools/web/serve.mjs --root build/web/site --host "$host" --port "$port"
