// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "platform/AdClient.h"
#include "platform/FrameHook.h"
#include "platform/sim/Overlay.h"
#include "platform/sim/StandInTexts.h"
#include "platform/sim/Worker.h"

namespace pf {

class Engine;

struct SimAdsDef {
  // Normal: fill after 1 s; Ready: next frame; Slow: after 6 s; Never: no
  // fill unless the driver forces it; Flaky: about every other load fails.
  enum class Mode { Normal, Ready, Slow, Never, Flaky } mode = Mode::Normal;
  unsigned seed = 1;
  // What the rewarded ad unit is set up to pay out at the advertising
  // service; the game sets it to the reward it grants.
  double rewardAmount = 20;
  // The words of the advert's screen, asked for as each advert shows, so
  // they follow the player's language; unset: English.
  std::function<StandInTexts()> texts;
};

// The advertising SDK's stand-in. Loads complete on engine time and are
// finished by a thread of the client's own, like the real one; an advert
// is a full-screen overlay with a countdown before it can be closed.
// Main thread only, apart from what the worker does on its own.
class SimAdClient : public AdClient {
 public:
  enum class OverlayKind { None, Interstitial, Rewarded };
  struct Stats {
    int interstitialLoads = 0;
    int interstitialShows = 0;
    int rewardedLoads = 0;
    int rewardedShows = 0;
    int rewardsRaised = 0;
    int rewardedClosedEarly = 0;      // rewarded adverts closed before their reward
    int pendingLoads = 0;             // not yet handed to the worker
    bool interstitialLoaded = false;  // the newest interstitial object
    OverlayKind overlay = OverlayKind::None;
  };
  static constexpr double kInterstitialSeconds = 3;
  static constexpr double kRewardedSeconds = 5;

  // `host` and `engine` must outlive the client.
  SimAdClient(Engine& engine, OverlayHost& host, SimAdsDef def);
  ~SimAdClient() override;
  SimAdClient(const SimAdClient&) = delete;
  SimAdClient& operator=(const SimAdClient&) = delete;
  // "normal", "ready", "slow", "never" or "flaky".
  static bool ParseMode(const std::string& text, SimAdsDef::Mode& mode);

  std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
  std::shared_ptr<RewardedAd> CreateRewarded(const std::string& adUnitId) override;

  // Hooks for the driver and for tests.
  void SetFill(bool on) { fill_ = on; }  // off: loads wait, however late
  void FailNextLoad() { failNext_ = true; }
  void FinishPendingLoads();
  // On the newest shown rewarded object, else the newest rewarded one; the
  // ad unit's own payout unless told otherwise.
  bool RaiseReward() { return RaiseReward(def_.rewardAmount); }
  bool RaiseReward(double amount);
  double rewardAmount() const { return def_.rewardAmount; }
  void CloseOverlay();
  void WaitIdle() { worker_.WaitIdle(); }
  Stats stats() const;

 private:
  class AdObject;
  class Interstitial;
  class Rewarded;
  struct Pending {
    std::shared_ptr<AdObject> ad;  // keeps a dropped object alive
    double due;
    std::uint64_t frame;
    bool fail;
  };

  void StartLoad(const std::shared_ptr<AdObject>& ad);
  bool IsLoaded(const AdObject& ad) const;
  void Show(const std::shared_ptr<AdObject>& ad);
  void Subscribe(AdObject& ad, RewardedAd::EarnedHandler handler);
  void SubscribeClosed(AdObject& ad, RewardedAd::ClosedHandler handler);
  void Tick(double now);
  void Complete(Pending p);
  void RaiseOn(std::shared_ptr<AdObject> ad, double amount);
  void RaiseClosedOn(std::shared_ptr<AdObject> ad);

  Engine& engine_;
  OverlayHost& host_;
  const SimAdsDef def_;
  std::mt19937 rng_;
  bool fill_ = true;
  bool failNext_ = false;
  std::vector<Pending> pending_;
  std::weak_ptr<AdObject> newestInterstitial_, newestRewarded_;
  std::shared_ptr<AdObject> lastShownRewarded_;
  std::shared_ptr<AdObject> showing_;  // kept while on screen, dropped or not
  OverlayHost::Id overlay_ = 0;
  OverlayKind overlayKind_ = OverlayKind::None;
  FrameHook tick_;
  bool closing_ = false;

  // Shared with the worker: every object's loaded flag and subscribers,
  // and the counters.
  mutable std::mutex mutex_;
  Stats counts_;

  Worker worker_;  // last: stopped before the rest goes
};

}  // namespace pf
