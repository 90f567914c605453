// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/DrawList.h"
#include "platform/Types.h"

namespace pf {

struct InputEvent {
  // Suspend and Resume: the window lost or regained focus, the page was
  // hidden or shown.
  enum class Kind { Tap, Back, Quit, Key, Suspend, Resume };
  Kind kind = Kind::Tap;
  float x = 0, y = 0;  // canvas pixels, for taps
  Key key = Key::Enter;
  // A press of a named control by a tool, not a finger landing: the
  // double-tap guard leaves it alone.
  bool deliberate = false;
};

// What the engine needs to lay out text; back-ends answer with their font.
class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  virtual float Width(std::string_view utf8, float px) = 0;
  virtual float LineHeight(float px) { return px * 1.25f; }
};

// Sound output of a back-end. Channels are handed out by the back-end.
class AudioOut {
 public:
  virtual ~AudioOut() = default;
  virtual void Play(const Clip& clip, bool loop) = 0;
  virtual void SetMasterVolume(float volume) = 0;
  // Holds every sound where it is, and lets it go on.
  virtual void SetPaused(bool /*paused*/) {}
};

// The narrow seam between the engine and a platform: events in, pixels and
// sound out. A back-end knows nothing of any game; what it shows of one,
// such as a window's title, comes in through its definition struct.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual std::vector<InputEvent> PollEvents() = 0;
  virtual void Present(const DrawList& list) = 0;
  virtual TextMetrics& Metrics() = 0;
  virtual AudioOut& Audio() = 0;
  virtual double Now() = 0;  // seconds, monotonic
  // Sleeps until input arrives or `maxSeconds` pass: a game that is not
  // seen need not draw sixty times a second.
  virtual void WaitForInput(double /*maxSeconds*/) {}
};

// Width estimate that needs no font: used by the headless back-end.
class EstimatedMetrics : public TextMetrics {
 public:
  float Width(std::string_view utf8, float px) override;
};

}  // namespace pf
