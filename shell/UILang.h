// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/Component.h"

class Player;

// A fixed label in four languages; the stored language picks one when the
// scene starts, and no language leaves the scene's own text.
class UILang : public pf::Component {
 public:
  Player* player = nullptr;
  UILang() = default;
  UILang(std::string tr, std::string en, std::string es, std::string fr)
      : EN(std::move(en)), ES(std::move(es)), FR(std::move(fr)), TR(std::move(tr)) {}
  std::string EN, ES, FR, TR;
  void Start() override;
};
