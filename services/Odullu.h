// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>

#include "platform/AdClient.h"
#include "platform/AudioSource.h"

class Player;

// Rewarded adverts: 20 gold for every earned reward the client reports,
// whatever amount it names, granted to whoever asked for the advert.
class Odullu : public pf::Component {
 public:
  Player* player = nullptr;
  // What the player is told, beside the rules: a show asked for while no
  // advert is loaded, and an advert closed before it earned its reward.
  std::function<void()> onNotReady;
  std::function<void()> onClosedEarly;
  // Told after every grant, whoever made it, so the player sees it.
  std::function<void()> onRewarded;
  pf::AudioSource* _ses = nullptr;
  void Start() override { Prepare(); }
  // The market's button: the reward goes straight to the player's gold.
  void ReklamGoster();
  // For a component that grants the reward itself, such as a level run.
  void ShowFor(std::function<void()> grant);
  void HandleUserEarnedReward(pf::RewardedAd* sender, const pf::Reward& args);
  std::shared_ptr<pf::RewardedAd> rewardedAd;

 private:
  void Prepare();
  void AltinVer();
  std::function<void()> grant_;  // of the request that showed the advert
};
