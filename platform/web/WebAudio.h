// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <unordered_map>

#include "platform/Backend.h"

namespace pf::web {

// Web Audio output. Each clip's samples go to the page once; the page turns
// them into an audio buffer and starts them through one master gain. Until
// the player's first tap the browser keeps sound off, and the page holds
// the requests until then.
class WebAudio : public AudioOut {
 public:
  void Play(const Clip& clip, bool loop) override;
  void SetMasterVolume(float volume) override;

 private:
  struct Known {
    std::string name;
    std::size_t samples = 0;
    int id = 0;
  };
  std::unordered_map<const Clip*, Known> clips_;
  int next_ = 0;
};

}  // namespace pf::web
