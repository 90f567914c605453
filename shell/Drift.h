// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "platform/Component.h"

// Lets the children of its object drift slowly upwards and sway, wrapping
// round the canvas: the film reels and notes behind every screen.
class Drift : public pf::Component {
 public:
  float speed = 40.f;  // canvas pixels a second
  void Start() override;
  void Update() override;

 private:
  struct Piece {
    pf::Object* object;
    float x, speed, amplitude, phase;
  };
  std::vector<Piece> pieces_;
  double t_ = 0;
};
