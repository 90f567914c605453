// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Label.h"
#include "texts/Text.h"

class Player;

// The finish panel's word on the next level: that this run opened it, or,
// while it stays locked, how many points the run was short of opening it.
// Nothing when it was open before or there is no next level.
class UnlockNote : public pf::Component {
 public:
  Player* player = nullptr;
  pf::Label* text = nullptr;  // wired: the note's label on the finish panel
  Text unlocked;              // "{1}": the level
  Text shortOne, shortMany;   // "{1}": the level, "{2}": the points missing
  // Good news reads in its own colour; a shortfall in a plain one.
  pf::Color unlockedColor, shortColor;
  void Start() override;
  // At the finish of a run of `level` that scored `score`.
  void Write(int level, int score);

 private:
  int openBefore_ = 0;
};
