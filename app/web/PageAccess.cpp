// SPDX-License-Identifier: MIT
#include "app/web/PageAccess.h"

#include <array>

#include "rules/Rules.h"

namespace {

// By language code, from 1: Turkish, English, Spanish, French.
using Words = std::array<const char*, rules::kLanguageCount>;
constexpr Words kTags = {"tr", "en", "es", "fr"};
constexpr Words kPickerButtons = {"TR", "EN", "ES", "FR"};  // the language screen's objects

}  // namespace

pf::web::WebAccessDef PageAccess(Game& game) {
  pf::web::WebAccessDef def;
  def.language = [&game] {
    const int dil = game.player().language();
    return dil >= 1 && dil <= rules::kLanguageCount ? std::string(kTags[dil - 1]) : std::string();
  };
  // The language picker's buttons, each named in its own language.
  def.languageOf = [](std::string_view object) {
    for (int i = 0; i < rules::kLanguageCount; ++i)
      if (object == kPickerButtons[i]) return std::string(kTags[i]);
    return std::string();
  };
  return def;
}
