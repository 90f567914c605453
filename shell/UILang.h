// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/Component.h"
#include "texts/Text.h"

class Player;

// A fixed label in four languages; the stored language picks one when the
// scene starts, and no language leaves the scene's own text.
class UILang : public pf::Component {
 public:
  Player* player = nullptr;
  UILang() = default;
  UILang(std::string tr, std::string en, std::string es, std::string fr)
      : EN(std::move(en)), ES(std::move(es)), FR(std::move(fr)), TR(std::move(tr)) {}
  explicit UILang(const Text& t) : EN(t.en), ES(t.es), FR(t.fr), TR(t.tr), key(t.key) {}
  std::string EN, ES, FR, TR;
  std::string key;  // the text's key in the catalogue, when it has one
  void Start() override;
};
