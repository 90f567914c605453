#!/usr/bin/env bash
# Builds everything and runs every test: formatting, the warnings-as-errors
# build with its suite, the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the desktop smoke test under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build test smoke
jobs=$(nproc)

echo "== formatting"
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run --Werror "${sources[@]}"

echo "== build and tests (warnings are errors)"
cmake --preset ci >/dev/null
cmake --build --preset ci -j"$jobs"
ctest --preset ci -j"$jobs"

echo "== tests under ASan and UBSan"
cmake --preset asan >/dev/null
cmake --build --preset asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --preset asan -j"$jobs"

echo "== desktop smoke test"
mkdir -p build/artifacts
scripts/smoke.sh build/ci/popquiz build/artifacts/main-menu.png
echo "all tests passed"
