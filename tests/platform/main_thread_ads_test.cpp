// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <thread>

#include "common/EngineRig.h"
#include "platform/sim/Overlay.h"
#include "platform/sim/SimAds.h"

namespace {

// The simulated client raises its events on its worker, as an SDK does;
// what the game subscribes through the engine runs on the main thread, in
// the frame after, and learns when the game has let the advert go.
TEST(MainThreadAds, TheGameHearsEveryAdvertEventOnTheMainThread) {
  EngineRig m;
  pf::OverlayHost host(m.engine);
  pf::SimAdClient sim(m.engine, host, {});
  m.engine.SetAds(&sim);
  std::vector<std::pair<std::thread::id, bool>> earned, closed;  // thread, sender still held
  auto watch = [&](const std::shared_ptr<pf::RewardedAd>& ad) {
    pf::RewardedAd* raw = ad.get();
    ad->OnUserEarnedReward([&, raw](pf::RewardedAd* s, const pf::Reward&) {
      earned.push_back({std::this_thread::get_id(), s == raw});
    });
    ad->OnClosedWithoutReward([&, raw](pf::RewardedAd* s) {
      closed.push_back({std::this_thread::get_id(), s == raw});
    });
  };
  auto ad = m.engine.ads()->CreateRewarded("r");
  watch(ad);
  ad->Load({});
  sim.FinishPendingLoads();
  sim.WaitIdle();
  ad->Show();
  m.Seconds(5);
  sim.WaitIdle();
  m.Frames(1);
  ASSERT_EQ(earned.size(), 1u);
  EXPECT_EQ(earned[0], std::make_pair(std::this_thread::get_id(), true));

  auto early = m.engine.ads()->CreateRewarded("r");
  watch(early);
  early->Load({});
  sim.FinishPendingLoads();
  sim.WaitIdle();
  early->Show();
  early.reset();  // the game moved on; the client still says how it ended
  sim.CloseOverlay();
  sim.WaitIdle();
  EXPECT_TRUE(closed.empty()) << "nothing reaches the game between frames";
  m.Frames(1);
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_EQ(closed[0], std::make_pair(std::this_thread::get_id(), false));
  m.engine.SetAds(nullptr);
}

}  // namespace
