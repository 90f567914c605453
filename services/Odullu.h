// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>

#include "platform/AdClient.h"
#include "platform/AudioSource.h"

// Rewarded adverts: 20 gold for every earned reward the client reports.
class Odullu : public pf::Component {
 public:
  // Where a reward goes outside the market: the level run keeps its own
  // running balance, so the scene hands its grant in here. Unset, a reward
  // outside the market is dropped.
  std::function<void()> grantToRun;
  // What the player is told, beside the rules: a show asked for while no
  // advert is loaded, and an advert closed before it earned its reward.
  std::function<void()> onNotReady;
  std::function<void()> onClosedEarly;
  pf::AudioSource* _ses = nullptr;
  void Start() override { Kur(); }
  void ReklamGoster();
  void HandleUserEarnedReward(pf::RewardedAd* sender, const pf::Reward& args);
  std::shared_ptr<pf::RewardedAd> rewardedAd;

 private:
  void Kur();
  void AltinVer();
};
