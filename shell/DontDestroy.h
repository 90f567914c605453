// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include "platform/Component.h"

// Keeps the first bearer of a tag alive across scene loads and removes every
// later copy, so music and animation never restart between screens.
class KeepFirstOfTag : public pf::Component {
 public:
  explicit KeepFirstOfTag(std::string_view tag) : tag_(tag) {}
  void Awake() override;

 private:
  std::string_view tag_;
};

class DontDestroy : public KeepFirstOfTag {
 public:
  DontDestroy() : KeepFirstOfTag("Music") {}
};

class Animasyon : public KeepFirstOfTag {
 public:
  Animasyon() : KeepFirstOfTag("Animasyon") {}
};
