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

// Three looks a player tells apart at a glance, and not by colour alone:
// never played (an empty ring, "New"), played (the coin and the best score) and
// perfect (a star in the coin's place).
void LevelKontrol::PuanYazdir(int acikLeveller) {
  for (int i = 0; i < acikLeveller && i < int(levelButonlari.size()) && i < rules::kLevelCount; ++i) {
    const LevelButton& b = levelButonlari[std::size_t(i)];
    const bool played = player->played(i + 1);
    const int best = player->bestScore(i + 1);
    const bool perfect = best >= rules::kQuestionsPerRun;
    if (b.coin) b.coin->SetActive(played && !perfect);
    if (b.perfect) b.perfect->SetActive(played && perfect);
    if (b.empty) b.empty->SetActive(!played);
    if (!b.best) continue;
    b.best->SetText(played ? rules::BestScore(best) : unplayed.In(player->language()));
    b.best->color = played ? playedColour : unplayedColour;
  }
}
