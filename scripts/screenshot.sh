#!/usr/bin/env bash
# Renders the main menu in the desktop build and saves it for the README.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build test smoke
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"
mkdir -p docs
scripts/smoke.sh build/release/popquiz docs/main-menu.png
