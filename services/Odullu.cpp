// SPDX-License-Identifier: MIT
#include "services/Odullu.h"

#include "GameSettings.h"
#include "platform/Engine.h"
#include "rules/Rules.h"

void Odullu::Kur() {
  pf::AdClient* ads = ctx().ads();
  if (!ads) return;
  rewardedAd = ads->CreateRewarded(ayar::kRewardedAdUnit);
  // The client may report from a thread of its own; the grant touches the
  // record and labels, so it waits for the main thread. A report for a
  // component whose scene has gone is dropped with it.
  pf::Engine* engine = &ctx();
  std::weak_ptr<void> life = lifetime();
  rewardedAd->OnUserEarnedReward([engine, life, this](pf::RewardedAd* sender, const pf::Reward& reward) {
    engine->Post([life, this, sender, reward] {
      if (!life.expired()) HandleUserEarnedReward(sender, reward);
    });
  });
  rewardedAd->OnClosedWithoutReward([engine, life, this](pf::RewardedAd*) {
    engine->Post([life, this] {
      if (!life.expired() && onClosedEarly) onClosedEarly();
    });
  });
  pf::AdRequest istek;
  rewardedAd->Load(istek);
}

void Odullu::ReklamGoster() {
  if (!rewardedAd || !rewardedAd->IsLoaded()) {
    if (onNotReady) onNotReady();
    return;
  }
  rewardedAd->Show();
  Kur();
  if (_ses) _ses->Play();
}

void Odullu::HandleUserEarnedReward(pf::RewardedAd*, const pf::Reward&) {
  if (ctx().scenes().Active() == sahne::kMarket) {
    AltinVer();
  } else if (grantToRun) {
    grantToRun();
  }
}

void Odullu::AltinVer() {
  auto& store = ctx().store();
  store.Set(kayit::kAltin, kayit::AltinEkle(store.Get(kayit::kAltin), rules::kAdvertReward));
}
