// SPDX-License-Identifier: MIT
// What a level run writes to the player record, at the moment it changes.
#include "progress/Player.h"
#include "quiz/SoruKontrol.h"
#include "services/Basit.h"

// The Player keeps the best score and opens the levels it earns.
void SoruKontrol::SkorKayit() {
  if (player) player->RecordScore(level, skor);
}

void SoruKontrol::AltinKayit(int miktar) {
  if (!player) return;
  const int altin = player->AddGold(miktar);
  if (basit) basit->OnAddScoreToLeaderBorad(altin);
}
