#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package of the desktop game from a release build, as
# build/package/popquiz_VERSION_ARCH.deb. With --check it then tests what it
# made: the desktop entry and the AppStream data validate, lintian finds no
# error or warning, and the game unpacked into a scratch root, started from
# elsewhere, names its version, answers the driver and opens its window.
# Usage: scripts/package.sh [--check]
set -euo pipefail
cd "$(dirname "$0")/.."
check=false
case "${1:-}" in
  --check) check=true ;;
  "") ;;
  *) echo "usage: scripts/package.sh [--check]" >&2; exit 2 ;;
esac
scripts/deps.sh build package
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"
rm -f build/package/popquiz_*.deb
cpack --preset deb >/dev/null
deb=$(echo build/package/popquiz_*.deb)
echo "package: $deb"
$check || exit 0

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root/fs"
game=$root/fs/usr/games/popquiz
fail() { echo "package: $*" >&2; exit 1; }

desktop-file-validate "$root"/fs/usr/share/applications/*.desktop
appstreamcli validate --no-net --no-color "$root"/fs/usr/share/metainfo/*.metainfo.xml
# Warnings fail too: one that is right to keep gets an override with its reason.
lintian --fail-on error,warning "$deb" 2> >(grep -v 'running with root privileges' >&2)

if strings "$game" | grep -qF "$PWD"; then fail "the game names a path of the source tree"; fi
want="popquiz $(dpkg-deb -f "$deb" Version)"
got=$(cd / && "$game" --version)
[ "$got" = "$want" ] || fail "--version says '$got', the package is '$want'"

answers=$(cd / && printf 'scene\nclick EN\nscene\nrecord\nquit\n' |
  "$game" --headless --automation --data-dir "$root/record" --seed 1)
expected='{"ok":true,"scene":5}
{"ok":true}
{"ok":true,"scene":0}
{"ok":true,"record":{"altin":100,"dil":2}}
{"ok":true}'
[ "$answers" = "$expected" ] || fail "the driver answered:
$answers
instead of:
$expected"

# The window needs the font from fontconfig and nothing else from disk.
shot=$(cd / && printf 'screenshot %s\nquit\n' "$root/menu.bmp" |
  SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 450x800x24" "$game" --automation --data-dir "$root/record")
[ "$shot" = $'{"ok":true}\n{"ok":true}' ] && [ -s "$root/menu.bmp" ] || fail "the window did not draw: $shot"
echo "package: $deb passes desktop-file-validate, appstreamcli, lintian and runs from the package"
