// SPDX-License-Identifier: MIT
#pragma once

#include "platform/AudioSource.h"

struct Sesler;

// Starts the background loop one frame after its object starts, so the
// first frame is on screen before the loop is made.
class MuzikCalar : public pf::Component {
 public:
  pf::AudioSource* kaynak = nullptr;
  Sesler* sesler = nullptr;
  void Start() override { Invoke(play_, 0.f); }

 private:
  void Cal();
  const pf::Op play_ = Operation("Cal", [this] { Cal(); });
};
