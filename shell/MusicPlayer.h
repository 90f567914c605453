// SPDX-License-Identifier: MIT
#pragma once

#include "platform/AudioSource.h"

struct Sounds;

// Starts the background loop one frame after its object starts, so the
// first frame is on screen before the loop is made.
class MusicPlayer : public pf::Component {
 public:
  pf::AudioSource* source = nullptr;
  Sounds* sounds = nullptr;
  void Start() override { Invoke(play_, 0.f); }

 private:
  void Play();
  const pf::Op play_ = Operation("Play", [this] { Play(); });
};
