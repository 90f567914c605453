// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Component.h"
#include "platform/DrawList.h"

namespace pf {

class TextMetrics;

// Components that put something on screen implement this.
class Drawable {
 public:
  virtual ~Drawable() = default;
  virtual void Draw(DrawList& out, const Rect& screen, TextMetrics& metrics) = 0;
};

}  // namespace pf
