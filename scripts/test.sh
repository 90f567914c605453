#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds everything and runs every test: formatting, the warnings-as-errors
# build with its suite, the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, again under ThreadSanitizer, the desktop smoke
# test under Xvfb, the Debian package with its checks, and the browser build
# with its tests in Chromium, Firefox and WebKit.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build test smoke host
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

echo "== tests under ThreadSanitizer"
# The monkey's million events run under ASan above; here a shorter stream
# keeps the advert and sign-in threads busy without doubling the run.
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j"$jobs"
POPQUIZ_MONKEY_EVENTS=20000 TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 ctest --preset tsan -j"$jobs"

echo "== desktop smoke test"
mkdir -p build/artifacts
scripts/smoke.sh build/ci/popquiz build/artifacts/main-menu.png

echo "== Debian package"
scripts/package.sh --check

echo "== browser build and tests"
scripts/web.sh --build-only
scripts/deps.sh browser
# The drivers come from package-lock.json; none of them downloads a browser.
for m in playwright-core puppeteer-core selenium-webdriver; do
  [ -d "node_modules/$m" ] || { npm ci --no-audit --no-fund; break; }
done
# Last, so that the runner's summary closes the output. Each test file runs
# its tests in the three engines side by side.
node --test tests/web/*.test.mjs
