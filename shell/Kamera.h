// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Component.h"

// Portrait 9:16 whatever the window's shape.
class Kamera : public pf::Component {
 public:
  static constexpr float kAspect = 0.5625f;
  void Start() override;
};
