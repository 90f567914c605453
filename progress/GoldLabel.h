// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Component.h"
#include "progress/Player.h"

namespace pf {
class Label;
}

// Shows the player's gold on its label from the scene's start, and every
// change the moment the Player makes it, so a grant that arrives while the
// screen is open is seen in the same frame.
class GoldLabel : public pf::Component {
 public:
  Player* player = nullptr;
  pf::Label* label = nullptr;
  void Start() override;

 private:
  void Write();
  Player::Subscription changes_;
};
