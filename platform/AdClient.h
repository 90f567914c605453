// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace pf {

// What the advertising service's client offers the game. Loads and shows
// return at once; their outcome arrives inside the client.
struct AdRequest {};  // the default request: no option set

struct Reward {
  std::string type;
  double amount = 0;
};

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual void Load(const AdRequest& request) = 0;
  virtual bool IsLoaded() = 0;
  virtual void Show() = 0;
};

class RewardedAd {
 public:
  using EarnedHandler = std::function<void(RewardedAd* sender, const Reward& reward)>;
  using ClosedHandler = std::function<void(RewardedAd* sender)>;
  virtual ~RewardedAd() = default;
  virtual void Load(const AdRequest& request) = 0;
  virtual bool IsLoaded() = 0;
  virtual void Show() = 0;
  // A client may raise these on a thread of its own; the engine hands
  // every one to the main thread before the game sees it (MainThreadAds).
  virtual void OnUserEarnedReward(EarnedHandler handler) = 0;
  // The player closed the advert before it earned its reward.
  virtual void OnClosedWithoutReward(ClosedHandler handler) = 0;
};

class AdClient {
 public:
  virtual ~AdClient() = default;
  // The client keeps an object alive while its load or show is under way,
  // so one the game has dropped still raises its events.
  virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
  virtual std::shared_ptr<RewardedAd> CreateRewarded(const std::string& adUnitId) = 0;
};

}  // namespace pf
