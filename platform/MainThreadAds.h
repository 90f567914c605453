// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/AdClient.h"

namespace pf {

// Stands between an advertising client and the game: whatever thread the
// client raises its events on, the game's handlers run on the main thread,
// in the next frame, through `post`. So no component hands work over by
// itself, and a client may be written as its SDK behaves.
class MainThreadAds : public AdClient {
 public:
  using Post = std::function<void(std::function<void()>)>;
  // `inner` must outlive this; `post` must be safe from any thread.
  MainThreadAds(AdClient& inner, Post post) : inner_(inner), post_(std::move(post)) {}

  // An interstitial raises nothing, so it is the client's own object.
  std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override {
    return inner_.CreateInterstitial(adUnitId);
  }
  std::shared_ptr<RewardedAd> CreateRewarded(const std::string& adUnitId) override;
  AdClient& inner() const { return inner_; }

 private:
  class Rewarded;
  AdClient& inner_;
  Post post_;
};

}  // namespace pf
