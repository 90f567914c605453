// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Component.h"
#include "platform/Types.h"

namespace pf {

// Plays one clip when asked, or by itself at Start if told to; the clip is borrowed, so it must
// outlive this component.
class AudioSource : public Component {
 public:
  AudioSource() = default;
  explicit AudioSource(const Clip* c, bool loop = false, bool playOnStart = false)
      : clip(c), loop(loop), playOnStart(playOnStart) {}
  const Clip* clip = nullptr;
  bool loop = false;
  bool playOnStart = false;
  void Start() override;
  void Play();
};

}  // namespace pf
