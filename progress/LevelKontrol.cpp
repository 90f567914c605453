// SPDX-License-Identifier: MIT
#include "progress/LevelKontrol.h"

#include <array>

#include "platform/Context.h"
#include "platform/Label.h"
#include "platform/Object.h"
#include "rules/Rules.h"

void LevelKontrol::Start() {
  auto& store = ctx().store;
  int acik = store.Get(kayit::kAcikLeveller);
  if (acik <= 0) {
    store.Set(kayit::kAcikLeveller, 1);
    acik = store.Get(kayit::kAcikLeveller);
  }
  KilitAc(acik);
}

void LevelKontrol::KilitAc(int acikLeveller) {
  for (int i = 0; i < acikLeveller && i < int(levelButonlari.size()); ++i) {
    pf::Button* b = levelButonlari[i];
    b->interactable = true;
    b->object().Child(0)->SetActive(true);
    b->object().Child(1)->SetActive(false);
  }
  PuanYazdir(acikLeveller);
}

void LevelKontrol::PuanYazdir(int acikLeveller) {
  std::array<int, rules::kLevelCount> puanlar{};
  for (int i = 0; i < rules::kLevelCount; ++i) puanlar[i] = ctx().store.Get(kayit::SkorAnahtari(i + 1));
  if (acikLeveller < 1) return;
  for (int i = 0; i < acikLeveller && i < int(levelButonlari.size()) && i < rules::kLevelCount; ++i) {
    auto* etiket = levelButonlari[i]->object().Child(0)->Child(2)->Get<pf::Label>();
    etiket->SetText(rules::BestScore(puanlar[i]));
  }
}
