// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Component.h"
#include "platform/Types.h"
#include "platform/Widgets.h"

namespace pf {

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
