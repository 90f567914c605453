// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "platform/Component.h"

// Lets the children of its object drift slowly upwards and sway, wrapping
// round the canvas: the film reels and notes behind every screen.
class Suzulme : public pf::Component {
 public:
  float hiz = 40.f;  // canvas pixels a second
  void Start() override;
  void Update() override;

 private:
  struct Parca {
    float x, hiz, genlik, faz;
  };
  std::vector<Parca> parcalar_;
  double t_ = 0;
};
