// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "platform/Label.h"
#include "rules/Rules.h"
#include "texts/Text.h"

class Notice;
class Player;

// The one place of a screen where its notices come up. It holds them all,
// so that they come up one at a time: a notice that comes up takes the
// one before it away, and two never lie on each other.
class NoticeSpot : public pf::Component {
 public:
  pf::Rect place;  // on the screen's root, where it covers no control
  std::vector<Notice*> notices;
};

// A short message that comes up in its screen's notice spot and goes by
// itself, in the player's language. It counts its time only while the
// player can see it, so one that came up under an advert is still there
// when the advert closes. A tap on it takes it away and goes no further.
// Shown again with the same words while it is up, it keeps its first
// deadline; other words get the full time.
class Notice : public pf::Component, public pf::PointerClickHandler {
 public:
  Player* player = nullptr;
  pf::Label* text = nullptr;  // wired: the message's label on the object
  NoticeSpot* spot = nullptr;
  float seconds = rules::kNoticeSeconds;
  void Show(const Text& message);
  void Hide();
  void Update() override;
  void OnPointerClick() override { Hide(); }

 private:
  double until_ = 0;
};
