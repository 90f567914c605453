// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Component.h"
#include "shell/Metin.h"

// Gives its object the name a screen reader says, in the stored language,
// when the scene starts: for a control whose face is an icon or a padlock,
// and for marks that speak where they are seen.
class SpokenName : public pf::Component {
 public:
  SpokenName() = default;
  explicit SpokenName(Metin m) : name(std::move(m)) {}
  Metin name;
  void Start() override;
};
