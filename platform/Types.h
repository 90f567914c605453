// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace pf {

// Colours are four floats, 0..1, straight (not premultiplied) alpha.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

// Rectangles live in the 1080x1920 reference canvas; y grows downwards.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
  bool operator==(const Rect&) const = default;
};

inline constexpr float kCanvasW = 1080.f;
inline constexpr float kCanvasH = 1920.f;

// A picture drawn by our own code: a rounded shape with a vertical gradient
// and an optional border. Back-ends rasterise it; tests read it by name.
struct Sprite {
  enum class Shape { RoundRect, Circle, Ring };
  std::string name;
  Shape shape = Shape::RoundRect;
  Color top{1, 1, 1, 1};
  Color bottom{1, 1, 1, 1};
  Color border{0, 0, 0, 0};
  float borderWidth = 0;
  float radius = 0;  // corner radius for RoundRect, ring thickness for Ring
};

// The keys the game answers to; Escape arrives as the back key. The page
// numbers them in this order, so a new key goes at the end.
enum class Key { Num1, Num2, Num3, Num4, A, B, C, D, Enter, Space, M, Num5, Num6, Num7, Num8, L, S };
inline constexpr Key kLastKey = Key::S;

// Sound clip synthesised at start-up: mono signed 16-bit PCM.
struct Clip {
  std::string name;
  int rate = 44100;
  std::vector<short> samples;
  double Seconds() const { return rate > 0 ? double(samples.size()) / rate : 0.0; }
};

}  // namespace pf
