#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages the build needs, only when some are missing.
# Usage: scripts/deps.sh [build|test|smoke|package|screens|web|browser|server-bench|host]...
set -euo pipefail

packages=(g++ cmake pkg-config make
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libfontconfig-dev fonts-dejavu-core
  libsqlite3-dev nlohmann-json3-dev libcli11-dev libasound2-dev libcurl4-openssl-dev
  libboost-dev libsodium-dev libpq-dev)
# The window's icon is drawn with Node.js at build time.
command -v node >/dev/null || packages+=(nodejs)
for want in "$@"; do
  case "$want" in
    build) ;;
    # cmark-gfm renders the README as GitHub does, for its test; the
    # server's tests start a throw-away PostgreSQL of their own, the online
    # tests an nginx with a certificate of their own.
    test) packages+=(libgtest-dev libgmock-dev libbenchmark-dev clang-format sqlite3 cmark-gfm postgresql-15 nginx
      openssl) ;;
    smoke) packages+=(xvfb xauth imagemagick) ;;
    # The icons are drawn with Node.js; the checks validate, lint and run the
    # package, and read its window's properties.
    package) packages+=(dpkg-dev debhelper xz-utils file desktop-file-utils appstream lintian binutils xvfb xauth
      x11-utils)
      command -v node >/dev/null || packages+=(nodejs) ;;
    screens) packages+=(xvfb xauth imagemagick pngquant)
      command -v node >/dev/null || packages+=(nodejs) ;;
    # Emscripten's optimiser needs Debian's acorn; a node of another origin will do.
    web) packages+=(emscripten node-acorn)
      command -v node >/dev/null || packages+=(nodejs) ;;
    # The three engines of phones' browsers: Chromium, Firefox (Gecko) and
    # WebKit (WebKitGTK's MiniBrowser under its WebDriver, on Xvfb).
    browser) packages+=(chromium firefox-esr webkit2gtk-driver libwebkit2gtk-4.1-0 xvfb)
      command -v npm >/dev/null || packages+=(npm) ;;
    # The server's benchmark: Redis as the reference, wrk as the load.
    server-bench) packages+=(redis-server redis-tools wrk) ;;
    # The hosted stack (scripts/host.sh) and its tests: nginx with TLS, a
    # certificate authority made with openssl, PostgreSQL, a client over
    # HTTPS, the unit's checker, the browsers' certificate stores, the load.
    host) packages+=(nginx openssl postgresql-15 curl libcurl4-openssl-dev systemd libnss3-tools wrk) ;;
    *) echo "deps.sh: unknown set '$want' (use build, test, smoke, package, screens, web, browser, server-bench or host)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing Debian packages. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
echo "Installing missing Debian packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if ! apt-get install -y --no-install-recommends "${missing[@]}"; then
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi
