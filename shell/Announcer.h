// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/FrameHook.h"

// Tells a screen reader what a player who sees the screen learns from it:
// each watched object is spoken when it comes into view, and again when
// its words change while it stays in view. It looks between frames, so
// whatever a frame changed, at whichever of its steps, goes out at the
// start of the next one as one announcement, in the order the objects
// were watched.
class Announcer : public pf::Component {
 public:
  void Watch(pf::Object& o) { watched_.push_back({&o}); }
  void Start() override;

  // What the object says: its accessible name, else the texts of its
  // labels, leaving out the controls inside it (they speak for themselves).
  static std::string Words(const pf::Object& o);

 private:
  struct Watched {
    pf::Object* object;
    bool shown = false;
    std::string words;
  };
  void Look();
  std::vector<Watched> watched_;
  bool looked_ = false;  // the screen as the scene started it is not news
  pf::FrameHook between_;
};
