// SPDX-License-Identifier: MIT
// What a level run writes to the player record, at the moment it changes.
#include "platform/Context.h"
#include "platform/Object.h"
#include "quiz/SoruKontrol.h"
#include "rules/Rules.h"
#include "services/Basit.h"

void SoruKontrol::SkorKayit() {
  std::string anahtar = kayit::SkorAnahtari(level);
  if (anahtar.empty()) return;
  if (skor > ctx().store.Get(anahtar)) {
    ctx().store.Set(anahtar, skor);
    LevelAc();
  }
}

void SoruKontrol::LevelAc() {
  int puanlar[rules::kLevelCount];
  for (int n = 1; n <= rules::kLevelCount; ++n) puanlar[n - 1] = ctx().store.Get(kayit::SkorAnahtari(n));
  // Independent tests: one call may store several values, the highest last.
  for (int n = 1; n < rules::kLevelCount; ++n)
    if (puanlar[n - 1] >= rules::kUnlockScore) ctx().store.Set(kayit::kAcikLeveller, n + 1);
}

void SoruKontrol::AltinKayit() {
  ctx().store.Set(kayit::kAltin, altinSayisi);
  altinText->SetText(std::to_string(altinSayisi));
  if (basit) basit->OnAddScoreToLeaderBorad(altinSayisi);
}
