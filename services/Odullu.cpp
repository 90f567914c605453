// SPDX-License-Identifier: MIT
#include "services/Odullu.h"

#include "GameSettings.h"
#include "platform/Context.h"
#include "progress/Player.h"
#include "rules/Rules.h"

// Loads a rewarded advert ahead of time, shows it on request and passes on the reward. ShowFor
// stores the caller's grant, and the reward callback runs it or, without one, adds gold to the
// player. Each show is followed by loading the next advert.
void Odullu::Prepare() {
  pf::AdClient* ads = ctx().online.ads;
  if (!ads) return;
  rewardedAd = ads->CreateRewarded(ayar::kRewardedAdUnit);
  // Reports reach us on the main thread; one for a component whose scene
  // has gone is dropped with it.
  std::weak_ptr<void> life = lifetime();
  rewardedAd->OnUserEarnedReward([life, this](pf::RewardedAd* sender, const pf::Reward& reward) {
    if (!life.expired()) HandleUserEarnedReward(sender, reward);
  });
  rewardedAd->OnClosedWithoutReward([life, this](pf::RewardedAd*) {
    if (!life.expired() && onClosedEarly) onClosedEarly();
  });
  pf::AdRequest istek;
  rewardedAd->Load(istek);
}

void Odullu::ReklamGoster() { ShowFor(nullptr); }

void Odullu::ShowFor(std::function<void()> grant) {
  if (!rewardedAd || !rewardedAd->IsLoaded()) {
    if (onNotReady) onNotReady();
    return;
  }
  // Stored before Show, so it is in place whenever the reward arrives. The nullptr from
  // ReklamGoster clears an earlier grant.
  grant_ = std::move(grant);
  rewardedAd->Show();
  Prepare();
  if (_ses) _ses->Play();
}

void Odullu::HandleUserEarnedReward(pf::RewardedAd*, const pf::Reward&) {
  if (grant_)
    grant_();
  else
    AltinVer();
  if (onRewarded) onRewarded();
}

void Odullu::AltinVer() {
  if (player) player->AddGold(rules::kAdvertReward);
}
