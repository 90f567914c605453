// SPDX-License-Identifier: MIT
#include "platform/MainThreadAds.h"

namespace pf {

// The handlers are registered with the client's own object and post to the
// main thread; there the game's handler gets this object as the sender, or
// null once the game has let it go.
class MainThreadAds::Rewarded final : public RewardedAd, public std::enable_shared_from_this<Rewarded> {
 public:
  Rewarded(std::shared_ptr<RewardedAd> inner, Post post) : inner_(std::move(inner)), post_(std::move(post)) {}
  void Load(const AdRequest& request) override { inner_->Load(request); }
  bool IsLoaded() override { return inner_->IsLoaded(); }
  void Show() override { inner_->Show(); }
  void OnUserEarnedReward(EarnedHandler handler) override {
    inner_->OnUserEarnedReward([self = weak_from_this(), post = post_, handler](RewardedAd*, const Reward& reward) {
      post([self, handler, reward] {
        auto sender = self.lock();
        handler(sender.get(), reward);
      });
    });
  }
  void OnClosedWithoutReward(ClosedHandler handler) override {
    inner_->OnClosedWithoutReward([self = weak_from_this(), post = post_, handler](RewardedAd*) {
      post([self, handler] {
        auto sender = self.lock();
        handler(sender.get());
      });
    });
  }

 private:
  std::shared_ptr<RewardedAd> inner_;
  Post post_;
};

std::shared_ptr<RewardedAd> MainThreadAds::CreateRewarded(const std::string& adUnitId) {
  std::shared_ptr<RewardedAd> inner = inner_.CreateRewarded(adUnitId);
  if (!inner) return nullptr;
  return std::make_shared<Rewarded>(std::move(inner), post_);
}

}  // namespace pf
