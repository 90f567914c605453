// SPDX-License-Identifier: MIT
#include "scenes/Sahneler.h"

#include "rules/Rules.h"

void SahneleriKaydet(const Kit& k) {
  auto kaydet = [&](int n, void (*kur)(const Kit&)) {
    k.engine.scenes().Register(n, [k, kur](pf::Engine&) { kur(k); });
  };
  kaydet(sahne::kAnaMenu, AnaMenuSahnesi);
  kaydet(sahne::kOyunModu, OyunModuSahnesi);
  kaydet(sahne::kLevelSecimi, LevelSecimiSahnesi);
  kaydet(sahne::kLevelOyunu, LevelOyunuSahnesi);
  kaydet(sahne::kSurvival, SurvivalSahnesi);
  kaydet(sahne::kDilSecimi, DilSecimiSahnesi);
  kaydet(sahne::kMarket, MarketSahnesi);
  k.engine.scenes().Load(sahne::kAnaMenu);
}
