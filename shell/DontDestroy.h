// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include "platform/Component.h"

// Keeps the first bearer of a tag alive across scene loads and removes every
// later copy, so music and animation never restart between screens.
class KaliciNesne : public pf::Component {
 public:
  explicit KaliciNesne(std::string_view tag) : tag_(tag) {}
  void Awake() override;

 private:
  std::string_view tag_;
};

class DontDestroy : public KaliciNesne {
 public:
  DontDestroy() : KaliciNesne("Music") {}
};

class Animasyon : public KaliciNesne {
 public:
  Animasyon() : KaliciNesne("Animasyon") {}
};
