// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Label.h"
#include "rules/Rules.h"
#include "texts/Text.h"

class Player;

// A short message that comes up over the screen and goes by itself, in the
// player's language. It sits on the object it shows; a newer message takes
// the place of the one shown and its full time.
class Notice : public pf::Component {
 public:
  Player* player = nullptr;
  pf::Label* text = nullptr;  // wired: the message's label on the object
  float seconds = rules::kNoticeSeconds;
  void Show(const Text& message);

 private:
  void Hide();
  int pendingHides_ = 0;
  const pf::Op hide_ = Operation("Hide", [this] { Hide(); });
};
