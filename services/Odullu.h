#pragma once

#include <memory>

#include "platform/AdClient.h"
#include "platform/AudioSource.h"

class SoruKontrol;

// Rewarded adverts: 20 gold for every earned reward the client reports.
class Odullu : public pf::Component {
 public:
  SoruKontrol* sk = nullptr;
  pf::AudioSource* _ses = nullptr;
  void Start() override { Kur(); }
  void ReklamGoster();
  void HandleUserEarnedReward(pf::RewardedAd* sender, const pf::Reward& args);
  std::shared_ptr<pf::RewardedAd> rewardedAd;

  static constexpr int kOdul = 20;

 private:
  void Kur();
  void AltinVer();
};
