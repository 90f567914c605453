// SPDX-License-Identifier: MIT
#include "scenes/Scenes.h"

#include "rules/Rules.h"

// Registers a builder for each screen number, then loads the main menu, which has to be registered
// first.
void RegisterScenes(const Kit& k) {
  // The builders return different part structs, hence the generic parameter; the callback drops
  // the result.
  auto kaydet = [&](int n, auto kur) { k.engine.scenes().Register(n, [k, kur](pf::Engine&) { kur(k); }); };
  kaydet(scene::kMainMenu, MainMenuScene);
  kaydet(scene::kGameMode, GameModeScene);
  kaydet(scene::kLevelSelect, LevelSelectScene);
  kaydet(scene::kLevelRun, LevelRunScene);
  kaydet(scene::kSurvival, SurvivalScene);
  kaydet(scene::kLanguages, LanguagesScene);
  kaydet(scene::kMarket, MarketScene);
  k.engine.scenes().Load(scene::kMainMenu);
}
