// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cmath>

#include "platform/sdl/SdlInternal.h"

namespace pf::sdl {

// Draws rounded rectangles, discs and rings as ARGB pixels and hashes the keys that describe them.
// For each pixel, the signed distance from its centre to the outline becomes a coverage, and
// coverage weights the fill and border colours. Nothing is kept between calls, so the same key
// gives the same image.
std::size_t ShapeKeyHash::operator()(const ShapeKey& k) const {
  std::size_t h = std::size_t(k.shape);
  for (std::size_t v : {std::size_t(k.w), std::size_t(k.h), std::size_t(k.radiusQ), std::size_t(k.borderQ),
                        std::size_t(k.top), std::size_t(k.bottom), std::size_t(k.border)})
    h = HashMix(h, v);
  return h;
}

namespace {

struct Rgba {
  float r, g, b, a;
};

// Key colours hold red in the top byte and alpha in the lowest: 0xFF000080 is red at 128/255
// opacity. The pixels written below put alpha on top instead.
Rgba Unpack(std::uint32_t c) {
  return {float(c >> 24 & 255) / 255.f, float(c >> 16 & 255) / 255.f, float(c >> 8 & 255) / 255.f,
          float(c & 255) / 255.f};
}

// Signed distance to the edge: a one-pixel ramp around zero gives the antialiasing.
float Coverage(float d) { return std::clamp(0.5f - d, 0.f, 1.f); }

// Folds the point into one quadrant and measures from the corner arc's centre; negative is inside.
// For a 10x10 box with r 2, the point (9.5, 5) gives qx 1.5, qy -3 and distance -0.5.
float RoundRectDistance(float px, float py, float hw, float hh, float r) {
  const float qx = std::fabs(px - hw) - (hw - r);
  const float qy = std::fabs(py - hh) - (hh - r);
  const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

}  // namespace

void RasteriseShape(const ShapeKey& key, std::uint32_t* pixels, int pitch) {
  const auto shape = Sprite::Shape(key.shape);
  const float w = float(key.w), h = float(key.h);
  const float hw = w * 0.5f, hh = h * 0.5f;
  const float discR = std::min(hw, hh);
  // Quarter pixels: 10 means 2.5. A rounded rectangle reads it as corner radius, a ring as band
  // thickness.
  const float radius = float(key.radiusQ) * 0.25f;
  const float cornerR = std::clamp(radius, 0.f, discR);
  const float ringT = std::clamp(radius, 1.f, discR);
  const Rgba top = Unpack(key.top), bottom = Unpack(key.bottom), border = Unpack(key.border);
  // An invisible border gets no width, or it would leave an empty band around the fill.
  const float borderW = border.a > 0 ? float(key.borderQ) * 0.25f : 0.f;

  for (int y = 0; y < key.h; ++y) {
    const float py = float(y) + 0.5f;
    const float t = py / h;
    const Rgba fill{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t,
                    top.a + (bottom.a - top.a) * t};
    // The pitch counts pixels, not bytes, because the pointer steps by whole 32-bit values.
    std::uint32_t* row = pixels + std::ptrdiff_t(y) * pitch;
    for (int x = 0; x < key.w; ++x) {
      const float px = float(x) + 0.5f;
      float d;
      if (shape == Sprite::Shape::RoundRect) {
        d = RoundRectDistance(px, py, hw, hh, cornerR);
      } else {
        d = std::hypot(px - hw, py - hh) - discR;
      }
      const float outer = Coverage(d);
      float fillCov = outer, borderCov = 0;
      if (shape == Sprite::Shape::Ring) {
        fillCov = outer - Coverage(d + ringT);
      } else if (borderW > 0) {
        // Adding the width moves the edge inwards. The border takes the remaining coverage, so the
        // two sum to outer and no seam shows.
        fillCov = Coverage(d + borderW);
        borderCov = outer - fillCov;
      }
      // Mix premultiplied, store straight alpha as SDL's blend mode expects.
      const float fa = fill.a * fillCov, ba = border.a * borderCov;
      const float a = fa + ba;
      std::uint32_t argb = 0;
      // Fully transparent pixels stay zero, which also avoids dividing by zero.
      if (a > 0) {
        const float r = (fill.r * fa + border.r * ba) / a;
        const float g = (fill.g * fa + border.g * ba) / a;
        const float b = (fill.b * fa + border.b * ba) / a;
        argb = std::uint32_t(Byte(a)) << 24 | std::uint32_t(Byte(r)) << 16 | std::uint32_t(Byte(g)) << 8 | Byte(b);
      }
      row[x] = argb;
    }
  }
}

}  // namespace pf::sdl
