#include "app/web/PageAccess.h"

#include <array>

#include "rules/Rules.h"

namespace {

// By language code, from 1: Turkish, English, Spanish, French.
using Words = std::array<const char*, rules::kLanguageCount>;
constexpr Words kTags = {"tr", "en", "es", "fr"};
constexpr Words kPickerButtons = {"TR", "EN", "ES", "FR"};  // the language screen's objects
constexpr Words kGold = {"Altın", "Gold", "Oro", "Or"};
constexpr Words kTimeLeft = {"Kalan süre", "Time left", "Tiempo restante", "Temps restant"};

int Language(Game& game) {
  const int dil = game.record().Get(kayit::kDil);
  return dil >= 1 && dil <= rules::kLanguageCount ? dil : 0;
}

}  // namespace

pf::web::WebAccessDef PageAccess(Game& game) {
  pf::web::WebAccessDef def;
  def.tree = [&game] {
    bool done = false;
    return game.driver().Handle("tree", done);
  };
  def.language = [&game] {
    const int dil = Language(game);
    return dil ? std::string(kTags[dil - 1]) : std::string();
  };
  // The gold balance and the survival clock are drawn as bare numbers.
  def.caption = [&game](std::string_view object) {
    const int dil = Language(game);
    if (!dil) return std::string();
    if (object == "Altin") return std::string(kGold[dil - 1]);
    if (object == "Zaman") return std::string(kTimeLeft[dil - 1]);
    return std::string();
  };
  // The language picker's buttons, each named in its own language.
  def.languageOf = [](std::string_view object) {
    for (int i = 0; i < rules::kLanguageCount; ++i)
      if (object == kPickerButtons[i]) return std::string(kTags[i]);
    return std::string();
  };
  return def;
}
