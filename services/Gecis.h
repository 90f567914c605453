// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "platform/AdClient.h"
#include "platform/Component.h"

// Interstitial adverts at the moments the quiz controllers choose.
class Gecis : public pf::Component {
 public:
  void Start() override { RequestInterstitial(); }
  void ReklamGoster();
  // The current ad object; replaced after each show.
  std::shared_ptr<pf::InterstitialAd> interstitial;

 private:
  void RequestInterstitial();
};
