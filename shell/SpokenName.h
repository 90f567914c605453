// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Component.h"
#include "texts/Text.h"

class Player;

// Gives its object the name a screen reader says, in the stored language,
// when the scene starts: for a control whose face is an icon or a padlock,
// and for marks that speak where they are seen.
class SpokenName : public pf::Component {
 public:
  Player* player = nullptr;
  SpokenName() = default;
  explicit SpokenName(Text m) : name(std::move(m)) {}
  Text name;
  void Start() override;
};
