// SPDX-License-Identifier: MIT
#include "scenes/Sahneler.h"

#include "rules/Rules.h"

void SahneleriKaydet(pf::Engine& e, Varliklar& v) {
  auto kaydet = [&](int n, void (*kur)(pf::Engine&, Varliklar&)) {
    e.scenes().Register(n, [&v, kur](pf::Engine& en) { kur(en, v); });
  };
  kaydet(sahne::kAnaMenu, AnaMenuSahnesi);
  kaydet(sahne::kOyunModu, OyunModuSahnesi);
  kaydet(sahne::kLevelSecimi, LevelSecimiSahnesi);
  kaydet(sahne::kLevelOyunu, LevelOyunuSahnesi);
  kaydet(sahne::kSurvival, SurvivalSahnesi);
  kaydet(sahne::kDilSecimi, DilSecimiSahnesi);
  kaydet(sahne::kMarket, MarketSahnesi);
  e.scenes().Load(sahne::kAnaMenu);
}
