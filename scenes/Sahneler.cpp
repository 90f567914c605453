// SPDX-License-Identifier: MIT
#include "scenes/Sahneler.h"

#include "rules/Rules.h"

// Ties the scene numbers to their builders and then loads the main menu, whose number must be
// registered by then.
void SahneleriKaydet(const Kit& k) {
  auto kaydet = [&](int n, void (*kur)(const Kit&)) {
    // The callback keeps its own copy of k, as it can run after this function returns.
    k.engine.scenes().Register(n, [k, kur](pf::Engine&) { kur(k); });
  };
  kaydet(scene::kMainMenu, AnaMenuSahnesi);
  kaydet(scene::kGameMode, OyunModuSahnesi);
  kaydet(scene::kLevelSelect, LevelSecimiSahnesi);
  kaydet(scene::kLevelRun, LevelOyunuSahnesi);
  kaydet(scene::kSurvival, SurvivalSahnesi);
  kaydet(scene::kLanguages, DilSecimiSahnesi);
  kaydet(scene::kMarket, MarketSahnesi);
  k.engine.scenes().Load(scene::kMainMenu);
}
