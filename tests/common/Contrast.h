// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "platform/DrawList.h"

// Contrast of the text of a drawn frame against what lies under it, as WCAG
// 2 counts it: relative luminance of the sRGB colours, (L1 + 0.05) / (L2 +
// 0.05). What lies under a text is worked out from the draw list itself:
// every shape drawn before it at the text's spots, blended in drawing order
// over the black that back-ends clear to. A gradient counts with both of
// its ends, so its lightest part decides for light text and its darkest
// for dark text.
namespace contrast {

// The size from which a text counts as large: 72 canvas pixels are 24 CSS
// pixels on the narrowest phone the game is made for (360 wide).
inline constexpr float kLargeText = 72.f;
// Fainter than this, a text is decoration (the drifting notes behind the
// screens), not something to read.
inline constexpr float kDecoration = 0.2f;

inline double Channel(float c) {
  const double v = std::clamp(double(c), 0.0, 1.0);
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

inline double Luminance(const pf::Color& c) {
  return 0.2126 * Channel(c.r) + 0.7152 * Channel(c.g) + 0.0722 * Channel(c.b);
}

inline double Ratio(const pf::Color& a, const pf::Color& b) {
  double la = Luminance(a), lb = Luminance(b);
  if (la < lb) std::swap(la, lb);
  return (la + 0.05) / (lb + 0.05);
}

// `top` with its alpha over an opaque `under`.
inline pf::Color Over(const pf::Color& top, const pf::Color& under) {
  const float a = std::clamp(top.a, 0.f, 1.f);
  return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a), top.b * a + under.b * (1 - a), 1};
}

inline pf::Color Tinted(const pf::Color& c, const pf::Color& t) { return {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a}; }

// Whether a shape covers a point, rounded corners, discs and rings included.
inline bool Covers(const pf::DrawCmd& d, float x, float y) {
  if (d.kind != pf::DrawCmd::Kind::Rect || !d.rect.Contains(x, y)) return false;
  const float hw = d.rect.w / 2, hh = d.rect.h / 2, cx = d.rect.x + hw, cy = d.rect.y + hh;
  const pf::Sprite::Shape shape = d.sprite ? d.sprite->shape : pf::Sprite::Shape::RoundRect;
  if (shape != pf::Sprite::Shape::RoundRect) {
    const float r = std::min(hw, hh), dist = std::hypot(x - cx, y - cy);
    if (shape == pf::Sprite::Shape::Circle) return dist <= r;
    return dist <= r && dist >= r - std::max(1.f, d.sprite->radius);
  }
  const float radius = std::clamp(d.sprite ? d.sprite->radius : d.radius, 0.f, std::min(hw, hh));
  const float qx = std::max(std::fabs(x - cx) - (hw - radius), 0.f),
              qy = std::max(std::fabs(y - cy) - (hh - radius), 0.f);
  return qx * qx + qy * qy <= radius * radius;
}

// The colours a shape may show at a point: its flat colour, or both ends of
// its tinted gradient.
inline std::vector<pf::Color> Shades(const pf::DrawCmd& d) {
  if (!d.sprite) return {d.color};
  return {Tinted(d.sprite->top, d.color), Tinted(d.sprite->bottom, d.color)};
}

// Every colour that may lie at (x, y) under the command at `upTo`.
inline std::vector<pf::Color> Backdrops(const pf::DrawList& list, std::size_t upTo, float x, float y) {
  std::vector<pf::Color> out{{0, 0, 0, 1}};
  for (std::size_t i = 0; i < upTo; ++i) {
    const pf::DrawCmd& d = list.cmds[i];
    if (!Covers(d, x, y)) continue;
    std::vector<pf::Color> next;
    for (const pf::Color& under : out)
      for (const pf::Color& s : Shades(d)) {
        pf::Color c = Over(s, under);
        bool seen = std::any_of(next.begin(), next.end(), [&](const pf::Color& n) {
          return std::fabs(n.r - c.r) + std::fabs(n.g - c.g) + std::fabs(n.b - c.b) < 1e-3f;
        });
        if (!seen) next.push_back(c);
      }
    out = std::move(next);
  }
  return out;
}

// Spots inside the glyphs' band of a text's line box.
inline std::vector<std::pair<float, float>> Spots(const pf::Rect& r) {
  std::vector<std::pair<float, float>> out;
  for (float fx : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f})
    for (float fy : {0.3f, 0.5f, 0.7f}) out.push_back({r.x + r.w * fx, r.y + r.h * fy});
  return out;
}

// Drawn over by a later shape of at least half opacity at every spot: the
// text lies under a panel's shade or an advert and is not to be read.
inline bool Hidden(const pf::DrawList& list, std::size_t at) {
  const auto spots = Spots(list.cmds[at].rect);
  for (std::size_t i = at + 1; i < list.cmds.size(); ++i) {
    const pf::DrawCmd& d = list.cmds[i];
    if (d.kind != pf::DrawCmd::Kind::Rect || d.color.a < 0.5f) continue;
    if (d.sprite && std::min(d.sprite->top.a, d.sprite->bottom.a) * d.color.a < 0.5f) continue;
    if (std::all_of(spots.begin(), spots.end(), [&](auto& p) { return Covers(d, p.first, p.second); })) return true;
  }
  return false;
}

// The lowest contrast of the text at `at` over all its spots and backdrops.
inline double Lowest(const pf::DrawList& list, std::size_t at) {
  const pf::DrawCmd& t = list.cmds[at];
  double lowest = 21;
  for (auto [x, y] : Spots(t.rect))
    for (const pf::Color& under : Backdrops(list, at, x, y))
      lowest = std::min(lowest, Ratio(Over(t.color, under), under));
  return lowest;
}

// One line per text that reads below 3:1 (large) or 4.5:1 (the rest).
inline std::vector<std::string> Faults(const pf::DrawList& list) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < list.cmds.size(); ++i) {
    const pf::DrawCmd& t = list.cmds[i];
    if (t.kind != pf::DrawCmd::Kind::Text || t.color.a < kDecoration || Hidden(list, i)) continue;
    const double need = t.size >= kLargeText ? 3.0 : 4.5, got = Lowest(list, i);
    if (got + 1e-9 < need) {
      std::ostringstream s;
      s.precision(3);
      s << '"' << t.text << "\" at " << t.size << " px: " << got << ":1, needs " << need << ":1";
      out.push_back(s.str());
    }
  }
  return out;
}

}  // namespace contrast
