// SPDX-License-Identifier: MIT
#include "progress/LevelKontrol.h"

#include "platform/Object.h"
#include "progress/Player.h"
#include "rules/Rules.h"

void LevelKontrol::Start() {
  if (player) KilitAc(player->OpenTheFirstLevel());
}

void LevelKontrol::KilitAc(int acikLeveller) {
  for (int i = 0; i < acikLeveller && i < int(levelButonlari.size()); ++i) {
    const LevelButton& b = levelButonlari[std::size_t(i)];
    if (b.button) b.button->interactable = true;
    if (b.open) b.open->SetActive(true);
    if (b.locked) b.locked->SetActive(false);
  }
  PuanYazdir(acikLeveller);
}

void LevelKontrol::PuanYazdir(int acikLeveller) {
  for (int i = 0; i < acikLeveller && i < int(levelButonlari.size()) && i < rules::kLevelCount; ++i)
    if (pf::Label* best = levelButonlari[std::size_t(i)].best)
      best->SetText(rules::BestScore(player->bestScore(i + 1)));
}
