// SPDX-License-Identifier: MIT
#include "platform/sim/SimAds.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/Engine.h"

namespace pf {

namespace {

// Plays the part of an advertising service: loads wait in a queue until engine time reaches them,
// then a worker thread marks the advert loaded or failed. Showing a loaded advert uses it up and
// opens an overlay, whose callbacks send the reward or the early close to subscribers through the
// same worker. The mutex guards what both threads touch, while the queue and the overlay's state
// belong to the main thread and go without it. The frame hook and the overlay callbacks wait for
// the worker, so the main thread sees the results before it goes on.
constexpr double kNever = std::numeric_limits<double>::infinity();
constexpr double kSlack = 1e-6;  // sixtieths of a second add up short of the whole

double DelayOf(SimAdsDef::Mode mode) {
  switch (mode) {
    case SimAdsDef::Mode::Ready: return 0;
    case SimAdsDef::Mode::Slow: return 6;
    // Adding engine time to infinity leaves infinity, so Tick never finds such a load due;
    // FinishPendingLoads still completes it.
    case SimAdsDef::Mode::Never: return kNever;
    case SimAdsDef::Mode::Normal:
    case SimAdsDef::Mode::Flaky: break;
  }
  return 1;
}

}  // namespace

// What both kinds of advert share; the fields marked are guarded by the
// client's mutex because the worker writes them.
class SimAdClient::AdObject : public std::enable_shared_from_this<AdObject> {
 public:
  AdObject(SimAdClient& client, bool rewarded, std::string unit)
      : client_(client), rewarded_(rewarded), unit_(std::move(unit)) {}
  virtual ~AdObject() = default;
  // Handlers receive the public advert object, which only the rewarded kind can supply.
  virtual RewardedAd* sender() { return nullptr; }
  bool rewarded() const { return rewarded_; }
  const std::string& unit() const { return unit_; }

  // shared_from_this needs an object already owned by a shared_ptr, so adverts must be created
  // with make_shared, as the Create methods do.
  void DoLoad() { client_.StartLoad(shared_from_this()); }
  bool DoIsLoaded() const { return client_.IsLoaded(*this); }
  void DoShow() { client_.Show(shared_from_this()); }

  bool loaded = false;                                    // guarded
  bool loading = false;                                   // guarded
  std::vector<RewardedAd::EarnedHandler> handlers;        // guarded
  std::vector<RewardedAd::ClosedHandler> closedHandlers;  // guarded

 protected:
  // A plain reference that every load, query and show goes through, so an advert must not be used
  // after its client is gone.
  SimAdClient& client_;

 private:
  const bool rewarded_;
  const std::string unit_;
};

class SimAdClient::Interstitial final : public InterstitialAd, public AdObject {
 public:
  Interstitial(SimAdClient& client, std::string unit) : AdObject(client, false, std::move(unit)) {}
  void Load(const AdRequest&) override { DoLoad(); }
  bool IsLoaded() override { return DoIsLoaded(); }
  void Show() override { DoShow(); }
};

class SimAdClient::Rewarded final : public RewardedAd, public AdObject {
 public:
  Rewarded(SimAdClient& client, std::string unit) : AdObject(client, true, std::move(unit)) {}
  void Load(const AdRequest&) override { DoLoad(); }
  bool IsLoaded() override { return DoIsLoaded(); }
  void Show() override { DoShow(); }
  void OnUserEarnedReward(EarnedHandler handler) override { client_.Subscribe(*this, std::move(handler)); }
  void OnClosedWithoutReward(ClosedHandler handler) override { client_.SubscribeClosed(*this, std::move(handler)); }
  RewardedAd* sender() override { return this; }
};

SimAdClient::SimAdClient(Engine& engine, OverlayHost& host, SimAdsDef def)
    : engine_(engine), host_(host), def_(def), rng_(def.seed) {
  tick_ = engine_.AddFrameHook([this](double now) { Tick(now); });
}

SimAdClient::~SimAdClient() {
  // The overlay's callbacks point here; an advert closed because the game
  // ends is no player's choice, so it tells nobody.
  closing_ = true;
  // Closing runs onClosed before it returns, so closing_ has to be set by now.
  CloseOverlay();
}

bool SimAdClient::ParseMode(const std::string& text, SimAdsDef::Mode& mode) {
  using M = SimAdsDef::Mode;
  static const std::pair<const char*, M> kNames[] = {
      {"normal", M::Normal}, {"ready", M::Ready}, {"slow", M::Slow}, {"never", M::Never}, {"flaky", M::Flaky}};
  for (auto& [name, m] : kNames)
    if (text == name) {
      mode = m;
      return true;
    }
  // An unknown word leaves mode as it was. Matching is exact, so "Ready" is refused.
  return false;
}

std::shared_ptr<InterstitialAd> SimAdClient::CreateInterstitial(const std::string& adUnitId) {
  auto ad = std::make_shared<Interstitial>(*this, adUnitId);
  // A weak pointer: being the newest does not keep an advert alive once the game drops it.
  newestInterstitial_ = ad;
  return ad;
}

std::shared_ptr<RewardedAd> SimAdClient::CreateRewarded(const std::string& adUnitId) {
  auto ad = std::make_shared<Rewarded>(*this, adUnitId);
  newestRewarded_ = ad;
  return ad;
}

void SimAdClient::StartLoad(const std::shared_ptr<AdObject>& ad) {
  {
    std::lock_guard lock(mutex_);
    // Counts requests, including the repeats that return just below.
    ++(ad->rewarded() ? counts_.rewardedLoads : counts_.interstitialLoads);
    // A second request for the same advert adds nothing to the first.
    if (ad->loaded || ad->loading) return;
    ad->loading = true;
  }
  // Taken after the duplicate check, so a repeated request does not use up the forced failure.
  bool fail = std::exchange(failNext_, false);
  // The random draw comes first in the test, so a forced failure still consumes one and the seeded
  // sequence stays in step.
  if (def_.mode == SimAdsDef::Mode::Flaky) fail = std::bernoulli_distribution(0.5)(rng_) || fail;
  pending_.push_back({ad, engine_.time() + DelayOf(def_.mode), engine_.frameCount(), fail});
}

bool SimAdClient::IsLoaded(const AdObject& ad) const {
  std::lock_guard lock(mutex_);
  return ad.loaded;
}

void SimAdClient::Subscribe(AdObject& ad, RewardedAd::EarnedHandler handler) {
  std::lock_guard lock(mutex_);
  ad.handlers.push_back(std::move(handler));
}

void SimAdClient::SubscribeClosed(AdObject& ad, RewardedAd::ClosedHandler handler) {
  std::lock_guard lock(mutex_);
  ad.closedHandlers.push_back(std::move(handler));
}

void SimAdClient::Tick(double now) {
  // Queued loads keep their due times while fill is off, so the overdue ones all complete in the
  // first tick after it returns.
  if (!fill_) return;
  std::vector<Pending> due;
  // Due entries are moved out as they are erased, keeping their order. With a due time of 11 and a
  // clock at 10.9999999, the slack brings the sum to 11.0000009 and the load counts as due.
  std::erase_if(pending_, [&](Pending& p) {
    // Even a zero delay waits for the frame after the request.
    if (p.due > now + kSlack || p.frame >= engine_.frameCount()) return false;
    due.push_back(std::move(p));
    return true;
  });
  for (auto& p : due) Complete(std::move(p));
  // The game asks IsLoaded() later in this frame: have the answer ready.
  if (!due.empty()) worker_.WaitIdle();
}

void SimAdClient::Complete(Pending p) {
  // The task shares ownership of the advert, so it can finish even if the game has let go. A
  // failure clears loading too, which lets the game ask again.
  worker_.Push([this, ad = std::move(p.ad), fail = p.fail] {
    std::lock_guard lock(mutex_);
    ad->loading = false;
    ad->loaded = !fail;
  });
}

void SimAdClient::FinishPendingLoads() {
  // Ignores due times and the fill switch but keeps each load's failure flag. It does not wait for
  // the worker; call WaitIdle before relying on the result.
  for (auto& p : std::exchange(pending_, {})) Complete(std::move(p));
}

void SimAdClient::Show(const std::shared_ptr<AdObject>& ad) {
  {
    std::lock_guard lock(mutex_);
    if (!ad->loaded) return;
    ad->loaded = false;  // each advert is shown once
    ++(ad->rewarded() ? counts_.rewardedShows : counts_.interstitialShows);
  }
  // Must run before the new state is set, because the old overlay's onClosed clears showing_ and
  // overlay_. The lock must be free as well: that callback may wait for a worker task that takes
  // it.
  CloseOverlay();
  OverlayDef d;
  d.name = "Advert";
  d.closeName = "AdClose";
  // Whether this showing has earned its reward; the overlay's close tells
  // a rewarded advert's subscribers when it has not.
  auto earned = std::make_shared<bool>(false);
  const StandInTexts words = def_.texts ? def_.texts() : StandInTexts{};
  auto counting = [](std::string one, std::string many) {
    return [one = std::move(one), many = std::move(many)](long s) { return WithNumber(s == 1 ? one : many, s); };
  };
  d.closeSpoken = words.closeAdvert;
  if (ad->rewarded()) {
    // Kept after the overlay closes, so RaiseReward can still pay out on this advert.
    lastShownRewarded_ = ad;
    d.title = words.rewardedAdvert;
    d.countdown = kRewardedSeconds;
    d.countdownSpoken = counting(words.rewardInOne, words.rewardInMany);
    d.onCountdownDone = [this, ad, earned] {
      *earned = true;
      RaiseOn(ad, def_.rewardAmount);
      worker_.WaitIdle();
    };
  } else {
    d.title = words.advert;
    d.countdown = kInterstitialSeconds;
    d.countdownSpoken = counting(words.closesInOne, words.closesInMany);
  }
  // A reader who pressed an answer learns why the game went away.
  d.announce = d.title + ". " + d.countdownSpoken(std::lround(d.countdown));
  showing_ = ad;
  d.onClosed = [this, ad, earned] {
    showing_ = nullptr;
    overlay_ = 0;
    overlayKind_ = OverlayKind::None;
    if (ad->rewarded() && !*earned && !closing_) {
      RaiseClosedOn(ad);
      worker_.WaitIdle();
    }
  };
  // Both countdowns are above zero, so Open does not finish the countdown itself and overlay_ is
  // set before either callback runs.
  overlay_ = host_.Open(std::move(d));
  overlayKind_ = ad->rewarded() ? OverlayKind::Rewarded : OverlayKind::Interstitial;
}

void SimAdClient::RaiseOn(std::shared_ptr<AdObject> ad, double amount) {
  worker_.Push([this, ad = std::move(ad), amount] {
    std::vector<RewardedAd::EarnedHandler> handlers;
    {
      std::lock_guard lock(mutex_);
      // A copy, so a handler that subscribes another does not disturb the loop; the new one is
      // called from the next raise on.
      handlers = ad->handlers;
      ++counts_.rewardsRaised;
    }
    // Called without the lock: a handler may well ask the advert something.
    Reward reward{"gold", amount};
    for (auto& h : handlers) h(ad->sender(), reward);
  });
}

void SimAdClient::RaiseClosedOn(std::shared_ptr<AdObject> ad) {
  worker_.Push([this, ad = std::move(ad)] {
    std::vector<RewardedAd::ClosedHandler> handlers;
    {
      std::lock_guard lock(mutex_);
      handlers = ad->closedHandlers;
      ++counts_.rewardedClosedEarly;
    }
    // Runs on the worker thread without the lock, as for rewards.
    for (auto& h : handlers) h(ad->sender());
  });
}

bool SimAdClient::RaiseReward(double amount) {
  // Does not mark the current showing as earned, so closing that overlay early still tells the
  // closed handlers.
  std::shared_ptr<AdObject> ad = lastShownRewarded_ ? lastShownRewarded_ : newestRewarded_.lock();
  if (!ad) return false;
  RaiseOn(std::move(ad), amount);
  return true;
}

void SimAdClient::CloseOverlay() {
  // Zero means no overlay, as the host numbers its overlays from 1. onClosed resets it, so a
  // second call does nothing.
  if (overlay_) host_.Close(overlay_);
}

SimAdClient::Stats SimAdClient::stats() const {
  Stats s;
  {
    std::lock_guard lock(mutex_);
    s = counts_;
    // If the newest interstitial has been dropped, the flag keeps its default of false.
    if (auto ad = newestInterstitial_.lock()) s.interstitialLoaded = ad->loaded;
  }
  s.pendingLoads = static_cast<int>(pending_.size());
  s.overlay = overlayKind_;
  return s;
}

}  // namespace pf
