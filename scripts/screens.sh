#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders every screen the README shows into docs/screens/: the real desktop
# game under Xvfb at its default window size, walked there by the driver
# (tools/desktop/screens.mjs), each picture palette-reduced. The AppStream
# data shows some of them: docs/screens/ is published as screenshots/ under
# the home page.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build screens
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"

raw=$(mktemp -d)
trap 'rm -rf "$raw"' EXIT
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 450x800x24" \
  node tools/desktop/screens.mjs build/release/popquiz "$raw" quiz/sorular/level*.txt

mkdir -p docs/screens
rm -f docs/screens/*.png
for bmp in "$raw"/*.bmp; do
  name=$(basename "$bmp" .bmp)
  convert "$bmp" -strip "$raw/$name.png"
  out=docs/screens/$name.png
  # A light dither keeps the gradients smooth without speckling flat colour;
  # a picture the palette would spoil stays as it is.
  pngquant --quality=70-95 --speed 1 --floyd=0.5 --strip --force --output "$out" "$raw/$name.png" ||
    cp "$raw/$name.png" "$out"
  size=$(stat -c %s "$out")
  [ "$size" -le 61440 ] || { echo "screens: $out is $size bytes, over 60 KB" >&2; exit 1; }
done
echo "screens: $(ls docs/screens/*.png | wc -l) pictures in docs/screens/"
