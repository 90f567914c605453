// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Backend.h"

namespace pf {

// No window and no sound card: a fixed 1080x1920 canvas, a virtual clock
// that moves only when the engine is stepped, and text measured by estimate.
class HeadlessBackend : public Backend, public AudioOut {
 public:
  std::vector<InputEvent> PollEvents() override { return {}; }
  void Present(const DrawList& list) override {
    ++presented_;
    aspect_ = list.aspect;
  }
  TextMetrics& Metrics() override { return metrics_; }
  AudioOut& Audio() override { return *this; }
  double Now() override { return now_; }
  void Play(const Clip&, bool) override {}
  void SetMasterVolume(float v) override { volume_ = v; }
  void SetPaused(bool p) override { paused_ = p; }

  void Advance(double seconds) { now_ += seconds; }
  float masterVolume() const { return volume_; }
  bool paused() const { return paused_; }
  unsigned long presented() const { return presented_; }
  // The shape of the last frame's picture, which a window would letterbox.
  float pictureAspect() const { return aspect_; }

 private:
  EstimatedMetrics metrics_;
  double now_ = 0;
  float volume_ = 1;
  bool paused_ = false;
  unsigned long presented_ = 0;
  float aspect_ = kCanvasW / kCanvasH;
};

inline constexpr double kFrameSeconds = 1.0 / 60.0;

}  // namespace pf
