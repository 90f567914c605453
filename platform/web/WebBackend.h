// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Backend.h"
#include "platform/Damage.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebText.h"

namespace pf {

// A browser page: the 1080x1920 canvas letterboxed on a <canvas> drawn with
// Canvas 2D at the device's pixel ratio, taps from pointer events, the back
// key from Escape and the browser's back gesture, and Web Audio. The page
// side lives in platform/web/js.
class WebBackend : public Backend {
 public:
  WebBackend();
  std::vector<InputEvent> PollEvents() override;
  void Present(const DrawList& list) override;
  TextMetrics& Metrics() override { return text_; }
  AudioOut& Audio() override { return audio_; }
  double Now() override;

  float CanvasAspectOfPage() const;  // width / height of the page's canvas
  // The page shows a screen of its own in place of the game (a phone held
  // on its side, say): the game should wait.
  bool PageCovered() const;

 private:
  void Emit(const DrawCmd& c, std::size_t i);  // command i of the list
  static DamageDef PartsDef();
  // An opaque command over all of `r`: nothing before it shows there.
  static bool Covers(const DrawCmd& c, const Rect& r);

  web::WebText text_;
  web::WebAudio audio_;
  std::vector<std::uint32_t> words_;  // the frame handed to the page, reused
  // The canvas keeps its picture between frames: only what changed is drawn.
  Damage damage_{PartsDef()};
  std::vector<Rect> bounds_;  // of this frame's commands
};

}  // namespace pf
