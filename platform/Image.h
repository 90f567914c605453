// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Widgets.h"

namespace pf {

// A flat colour, or a sprite tinted by the colour. Images catch taps unless
// raycastTarget is off, so a panel keeps taps from what lies under it.
class Image : public Component, public Drawable {
 public:
  Image() = default;
  Image(Color c, const Sprite* s = nullptr, float r = 0) : color(c), sprite(s), radius(r) {}
  Color color;
  const Sprite* sprite = nullptr;
  float radius = 0;
  bool raycastTarget = true;
  void Draw(DrawList& out, const Rect& screen, TextMetrics& metrics) override;
};

}  // namespace pf
