// SPDX-License-Identifier: MIT
// The app icons, drawn here rather than taken from anywhere: the game's gold
// coin with a pair of quavers on its night-sky gradient.
import { encodePng } from './png.mjs';

// The game's colours (scenes/Varliklar.h), as bytes.
const SKY_TOP = [33, 23, 84];
const SKY_BOTTOM = [10, 41, 92];
const COIN_TOP = [255, 224, 89];
const COIN_BOTTOM = [235, 158, 26];
const COIN_RIM = [191, 115, 13];
const INK = [26, 20, 56];

const clamp01 = (v) => Math.min(1, Math.max(0, v));
const mix = (a, b, t) => a.map((v, i) => v + (b[i] - v) * t);

// Signed distances, in pixels; a one-pixel ramp around 0 is the antialiasing.
function roundBox(px, py, cx, cy, hw, hh, r) {
  const qx = Math.abs(px - cx) - (hw - r), qy = Math.abs(py - cy) - (hh - r);
  return Math.hypot(Math.max(qx, 0), Math.max(qy, 0)) + Math.min(Math.max(qx, qy), 0) - r;
}

function ellipse(px, py, cx, cy, rx, ry, angle) {
  const c = Math.cos(angle), s = Math.sin(angle);
  const x = (px - cx) * c + (py - cy) * s, y = -(px - cx) * s + (py - cy) * c;
  return (Math.hypot(x / rx, y / ry) - 1) * Math.min(rx, ry);
}

// A band between two points, `half` wide on each side.
function segment(px, py, ax, ay, bx, by, half) {
  const dx = bx - ax, dy = by - ay;
  const t = clamp01(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy));
  return Math.hypot(px - ax - t * dx, py - ay - t * dy) - half;
}

// A square icon of `size` pixels, as RGBA rows from the top; `fullBleed`
// fills the corners instead of rounding them off. The desktop package draws
// its theme icons and the window's with it too.
export function pixels(size, fullBleed) {
  const rgba = Buffer.alloc(size * size * 4);
  const u = size;  // every measure is a share of the icon
  const coin = { x: 0.5 * u, y: 0.5 * u, r: 0.3 * u, rim: 0.035 * u };
  const heads = [
    { x: 0.415 * u, y: 0.6 * u },
    { x: 0.6 * u, y: 0.56 * u },
  ];
  const head = { rx: 0.062 * u, ry: 0.045 * u, angle: -0.38 };
  const stem = 0.014 * u, stemTop = 0.35 * u, beam = 0.03 * u;
  const tops = heads.map((h, i) => ({ x: h.x + head.rx * 0.82, y: stemTop - i * 0.04 * u }));
  for (let y = 0; y < size; y++) {
    for (let x = 0; x < size; x++) {
      const px = x + 0.5, py = y + 0.5;
      const bg = fullBleed ? 1 : clamp01(0.5 - roundBox(px, py, u / 2, u / 2, u / 2, u / 2, 0.22 * u));
      let color = mix(SKY_TOP, SKY_BOTTOM, py / u);
      const d = Math.hypot(px - coin.x, py - coin.y) - coin.r;
      const disc = clamp01(0.5 - d), face = clamp01(0.5 - (d + coin.rim));
      color = mix(color, COIN_RIM, disc);
      color = mix(color, mix(COIN_TOP, COIN_BOTTOM, clamp01((py - coin.y + coin.r) / (2 * coin.r))), face);
      let ink = Infinity;
      heads.forEach((h, i) => {
        ink = Math.min(ink, ellipse(px, py, h.x, h.y, head.rx, head.ry, head.angle));
        ink = Math.min(ink, segment(px, py, tops[i].x, h.y - head.ry * 0.3, tops[i].x, tops[i].y, stem));
      });
      // The beam's round ends stop at the stems' outer edges.
      const inset = beam - stem;
      const slope = (tops[1].y - tops[0].y) / (tops[1].x - tops[0].x);
      ink = Math.min(ink, segment(px, py, tops[0].x + inset, tops[0].y + beam + inset * slope, tops[1].x - inset,
        tops[1].y + beam - inset * slope, beam));
      color = mix(color, INK, clamp01(0.5 - ink) * face);
      const o = (y * size + x) * 4;
      rgba[o] = Math.round(color[0]);
      rgba[o + 1] = Math.round(color[1]);
      rgba[o + 2] = Math.round(color[2]);
      rgba[o + 3] = Math.round(bg * 255);
    }
  }
  return rgba;
}

// The same icon as PNG bytes.
export function draw(size, fullBleed) {
  return encodePng(size, size, pixels(size, fullBleed));
}

// File name (under icons/) to PNG bytes. "Any" icons have their own rounded
// corners; maskable ones and Apple's fill the square, which the system crops.
export function makeIcons() {
  return {
    'icon-192.png': draw(192, false),
    'icon-512.png': draw(512, false),
    'maskable-512.png': draw(512, true),
    'apple-touch-icon.png': draw(180, true),
  };
}
