// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Label.h"
#include "platform/NoticeBoard.h"
#include "rules/Rules.h"
#include "texts/Text.h"

class Player;

// A short message that comes up in its screen's one place for notices (see
// pf::NoticeBoard), one at a time, and goes by itself, in the player's
// language. It counts its time only while the
// player can see it, so one that came up under an advert is still there
// when the advert closes. A tap on it takes it away and goes no further.
// Shown again with the same words while it is up, it keeps its first
// deadline; other words get the full time.
class Notice : public pf::Component, public pf::PointerClickHandler {
 public:
  Player* player = nullptr;
  pf::Label* text = nullptr;  // wired: the message's label on the object
  float seconds = rules::kNoticeSeconds;
  void Show(const Text& message);
  void Hide();
  void Update() override;
  void OnPointerClick() override { Hide(); }
  ~Notice() override;

 private:
  double until_ = 0;
  pf::NoticeBoard* board_ = nullptr;  // the one it came up on
};
