// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Component.h"
#include "platform/Widgets.h"

namespace pf {

// The scene's main camera. Its aspect (width / height) is the shape of the
// picture in the window: it starts as the window's own and goes with the
// frame to the back-end, which letterboxes to it.
class Camera : public Component, public Drawable {
 public:
  float aspect = 0;
  void Awake() override;
  void Draw(DrawList& out, const Rect& screen, TextMetrics& metrics) override;
};

}  // namespace pf
