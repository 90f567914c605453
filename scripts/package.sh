#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package of the desktop game the way Debian does:
# `dpkg-buildpackage -us -uc -b` on a clean copy of the tree (the files git
# knows, as they stand now), with the build flags of dpkg-buildflags, and
# puts popquiz_VERSION_ARCH.deb, its -dbgsym package and the source package
# in build/package/.
# With --check it then tests what it made: lintian finds no error, warning or
# pedantic tag in the binary or the source package, the Build-Depends resolve
# on a Debian 12 with nothing installed, the menu entry and the AppStream data
# validate (with a home page too, fetched from a site on this machine), and
# the game unpacked into a scratch root, started from elsewhere, passes the
# autopkgtest (debian/tests/headless) and opens its window with its icon.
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
fail() { echo "package: $*" >&2; exit 1; }

source=$(dpkg-parsechangelog -SSource)
version=$(dpkg-parsechangelog -SVersion)
upstream=${version%-*}
scratch=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT

# The clean tree: what git tracks or would track, never build output.
tree=$scratch/$source-$upstream
mkdir "$tree"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard --deduplicate |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    tar -cf - --null -T - | tar -xf - -C "$tree"
else
  tar --exclude=./build --exclude=./node_modules -cf - . | tar -xf - -C "$tree"
fi

# The source package: upstream's tree as the orig tarball, debian/ beside it.
tar -C "$scratch" --exclude="$source-$upstream/debian" --sort=name --owner=0 --group=0 --numeric-owner \
  --mtime="@$(dpkg-parsechangelog -STimestamp)" -cJf "$scratch/${source}_$upstream.orig.tar.xz" "$source-$upstream"
(cd "$scratch" && dpkg-source -b "$source-$upstream" >"$scratch/source.log" 2>&1) ||
  { cat "$scratch/source.log" >&2; fail "dpkg-source could not build the source package"; }

log=$scratch/build.log
export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-parallel=$(nproc)}"
echo "package: dpkg-buildpackage -us -uc -b in a clean copy of the tree (log: build/package/build.log)"
if ! (cd "$tree" && dpkg-buildpackage -us -uc -b) >"$log" 2>&1; then
  mkdir -p build/package && cp "$log" build/package/build.log
  tail -40 "$log" >&2
  fail "dpkg-buildpackage failed"
fi
rm -rf build/package
mkdir -p build/package
cp "$log" "$scratch"/*.deb "$scratch"/*.changes "$scratch"/*.buildinfo "$scratch"/*.dsc "$scratch"/*.tar.* \
  build/package/
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
deb=build/package/${source}_${version}_$arch.deb
[ -f "$deb" ] || fail "no $deb after the build"
[ -f "build/package/$source-dbgsym_${version}_$arch.deb" ] || fail "no debug-symbol package after the build"
echo "package: $deb"
$check || exit 0

# Errors, warnings and pedantic tags fail; info tags are shown. A tag that is
# right to keep gets an override in debian/ with its reason.
for what in "build/package/${source}_${version}_$arch.changes" "build/package/${source}_$version.dsc"; do
  lintian --pedantic --display-info --fail-on error,warning,pedantic "$what" \
    2> >(grep -v 'running with root privileges' >&2) || fail "lintian does not pass $what"
done

# Build-Depends, with build-essential, as apt would install them on a
# Debian 12 that has nothing installed yet (an empty dpkg status).
empty=$scratch/dpkg-status
: >"$empty"
mapfile -t build_depends < <(sed -n '/^Build-Depends:/,/^[A-Z]/p' debian/control | sed '1d;$d' |
  sed 's/#.*//; s/\[[^]]*\]//; s/([^)]*)//; s/,//; s/^ *//; s/ *$//' | grep -v '^debhelper-compat' | grep .)
if ! apt-get -s -o Dir::State::status="$empty" -o Debug::NoLocking=1 install build-essential debhelper \
  "${build_depends[@]}" >"$scratch/apt.log" 2>&1; then
  cat "$scratch/apt.log" >&2
  fail "the Build-Depends do not resolve on an empty Debian 12"
fi

fs=$scratch/fs
dpkg-deb -x "$deb" "$fs"
game=$fs/usr/games/popquiz
desktop-file-validate "$fs"/usr/share/applications/*.desktop
appstreamcli validate --no-net --no-color "$fs"/usr/share/metainfo/*.metainfo.xml

# With a home page the data names the page, the bug tracker and the
# screenshots; validated with the network, against a site on this machine
# that publishes docs/screens/ as the home page's screenshots/.
site=$scratch/site
mkdir -p "$site/screenshots" "$site/bugs"
cp docs/screens/*.png "$site/screenshots/"
echo '<!doctype html><title>Pop Quiz</title>' | tee "$site/index.html" >"$site/bugs/index.html"
node tools/web/serve.mjs --root "$site" --port 0 >"$scratch/serve.log" 2>&1 &
pids+=($!)
home=
for _ in $(seq 50); do
  home=$(grep -o 'http://127.0.0.1:[0-9]*/' "$scratch/serve.log" | head -1) && [ -n "$home" ] && break
  sleep 0.1
done
[ -n "$home" ] || fail "the test site did not start: $(cat "$scratch/serve.log")"
app_id=$(basename "$fs"/usr/share/metainfo/*.metainfo.xml .metainfo.xml)
cmake -DTEMPLATE=packaging/popquiz.metainfo.xml.in -DOUT="$scratch/$app_id.metainfo.xml" \
  -DCHANGELOG=packaging/changelog -DVERSION="$upstream" -DAPP_ID="$app_id" -DHOMEPAGE="$home" \
  -DBUG_TRACKER="${home}bugs/" -P packaging/metainfo.cmake
appstreamcli validate --no-net --no-color "$scratch/$app_id.metainfo.xml"
# Loopback is plain http, which AppStream notes (an info) but accepts.
appstreamcli validate --no-color "$scratch/$app_id.metainfo.xml"

if strings "$game" | grep -qF "$tree"; then fail "the game names a path of the build tree"; fi
POPQUIZ_GAME=$game debian/tests/headless

# The window needs the font from fontconfig and nothing else from disk, and
# shows the game's icon and the class the menu entry names.
# The driver keeps the window open until the picture is written and the
# window's properties are read. SDL picks the sound output as it would for a
# player: without a sound device the game says so in one line, and nothing
# else reaches the terminal (ALSA's own complaints included).
(cd / && xvfb-run -a -s "-screen 0 450x800x24" sh -c '
  {
    printf "screenshot %s\n" "$2"
    for _ in $(seq 100); do [ -s "$2" ] && break; sleep 0.1; done
    id=$(xwininfo -root -tree | sed -n "s/^ *\(0x[0-9a-f]*\) \"Pop Quiz\".*/\1/p" | head -1)
    xprop -id "$id" WM_CLASS _NET_WM_ICON >"$3" 2>&1 || true
    printf "quit\n"
  } | "$0" --automation --data-dir "$1" >"$4"
' "$game" "$scratch/record" "$scratch/menu.bmp" "$scratch/xprop.txt" "$scratch/window.out") 2>"$scratch/window.err" ||
  fail "the window did not open: $(cat "$scratch/window.err")"
[ "$(cat "$scratch/window.out")" = $'{"ok":true}\n{"ok":true}' ] && [ -s "$scratch/menu.bmp" ] ||
  fail "the window did not draw: $(cat "$scratch/window.out" "$scratch/window.err")"
case "$(cat "$scratch/window.err")" in
  "" | "popquiz: no sound device; playing silently") ;;
  *) fail "a normal start of the window wrote more than its one line about sound: $(cat "$scratch/window.err")" ;;
esac
class=$(sed -n 's/^StartupWMClass=//p' "$fs"/usr/share/applications/*.desktop)
grep -q "^WM_CLASS(STRING) = \"$class\", \"$class\"" "$scratch/xprop.txt" ||
  fail "the window's class is not the menu entry's StartupWMClass ($class): $(head -2 "$scratch/xprop.txt")"
grep -q '^_NET_WM_ICON(CARDINAL) = ' "$scratch/xprop.txt" || fail "the window has no icon: $(cat "$scratch/xprop.txt")"
echo "package: $deb and its source package pass lintian --pedantic, desktop-file-validate, appstreamcli" \
  "(with and without the network) and the autopkgtest, and the window opens with its icon"
