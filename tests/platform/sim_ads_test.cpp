// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <mutex>
#include <thread>

#include "common/EngineRig.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/MemoryStore.h"
#include "platform/headless/Automation.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sim/Overlay.h"
#include "platform/sim/SimAds.h"
#include "platform/sim/SimAutomation.h"

namespace {

using Mode = pf::SimAdsDef::Mode;
using nlohmann::json;

// The client works on the engine and the overlay host, so host is declared before ads: it is built
// first and destroyed last.
struct Rig : EngineRig {
  explicit Rig(pf::SimAdsDef def = {}) : host(engine), ads(engine, host, def) {}
  // A loaded advert of either kind, ready to show.
  template <class Ad>
  std::shared_ptr<Ad> Loaded(std::shared_ptr<Ad> ad) {
    // Finishing the pending loads skips the mode's delay. The fill itself happens on the worker,
    // so IsLoaded can be relied on only after WaitIdle.
    ad->Load({});
    ads.FinishPendingLoads();
    ads.WaitIdle();
    EXPECT_TRUE(ad->IsLoaded());
    return ad;
  }
  pf::OverlayHost host;
  pf::SimAdClient ads;
};

// What subscribers saw, written on the worker and read after WaitIdle.
struct Earned {
  void Record(pf::RewardedAd* sender, const pf::Reward& r) {
    std::lock_guard lock(mutex);
    calls.push_back({sender, r.type, r.amount, std::this_thread::get_id()});
  }
  // The handler keeps a pointer to this object, which must stay alive as long as the client can
  // still raise a reward on it.
  pf::RewardedAd::EarnedHandler Handler() {
    return [this](pf::RewardedAd* s, const pf::Reward& r) { Record(s, r); };
  }
  struct Call {
    // Compared by address only; the advert may already have been dropped by the game.
    pf::RewardedAd* sender;
    std::string type;
    double amount;
    std::thread::id thread;
  };
  // Guards the writes from the worker. The tests read calls without it, which is sound only once
  // WaitIdle has returned.
  std::mutex mutex;
  std::vector<Call> calls;
};

struct TapCounter : pf::Component, pf::PointerClickHandler {
  int taps = 0;
  void OnPointerClick() override { ++taps; }
};

// The delays are counted in frames of 1/60 s: one second for Normal, the very next frame for Ready
// and six seconds for Slow. Each case stops one frame short, then takes the last one.
TEST(SimAds, EachModeFillsAfterItsOwnDelayAndNotBefore) {
  struct Case {
    Mode mode;
    long frames;
  };
  for (Case c : {Case{Mode::Normal, 60}, Case{Mode::Ready, 1}, Case{Mode::Slow, 360}}) {
    SCOPED_TRACE(c.frames);
    Rig rig({c.mode});
    auto inter = rig.ads.CreateInterstitial("i");
    auto rewarded = rig.ads.CreateRewarded("r");
    inter->Load({});
    rewarded->Load({});
    rig.Frames(c.frames - 1);
    // Gives a fill that was wrongly started early the time to finish, so that it would be caught
    // by the checks that follow.
    rig.ads.WaitIdle();
    EXPECT_FALSE(inter->IsLoaded());
    EXPECT_FALSE(rewarded->IsLoaded());
    rig.Frames(1);
    EXPECT_TRUE(inter->IsLoaded()) << "the frame hook waits for the worker, so no WaitIdle is needed";
    EXPECT_TRUE(rewarded->IsLoaded());
    auto s = rig.ads.stats();
    EXPECT_EQ(s.interstitialLoads, 1);
    EXPECT_EQ(s.rewardedLoads, 1);
    EXPECT_TRUE(s.interstitialLoaded);
  }
}

TEST(SimAds, NeverAndFillOffHoldLoadsUntilTheDriverLetsThemGo) {
  {
    // In this mode no amount of waiting fills the advert. The load stays counted as pending until
    // the driver releases it.
    Rig rig({Mode::Never});
    auto ad = rig.ads.CreateInterstitial("i");
    ad->Load({});
    rig.Seconds(60);
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_EQ(rig.ads.stats().pendingLoads, 1);
    rig.ads.FinishPendingLoads();
    rig.ads.WaitIdle();
    EXPECT_TRUE(ad->IsLoaded());
  }
  Rig rig;
  rig.ads.SetFill(false);
  auto ad = rig.ads.CreateRewarded("r");
  ad->Load({});
  // Ten seconds are far beyond the one second of the default mode, so the load is overdue when
  // fill returns and the next frame completes it.
  rig.Seconds(10);
  EXPECT_FALSE(ad->IsLoaded());
  rig.ads.SetFill(true);
  rig.Frames(1);
  EXPECT_TRUE(ad->IsLoaded()) << "an overdue load fills as soon as fill is back";
}

TEST(SimAds, AFailedLoadLeavesTheAdvertEmptyAndCanBeRetried) {
  Rig rig;
  auto ad = rig.ads.CreateInterstitial("i");
  rig.ads.FailNextLoad();
  ad->Load({});
  rig.Seconds(2);
  EXPECT_FALSE(ad->IsLoaded());
  ad->Show();
  EXPECT_EQ(rig.engine.Find("Advert"), nullptr) << "an empty advert shows nothing";
  EXPECT_EQ(rig.ads.stats().interstitialShows, 0);
  ad->Load({});
  // The usual delay of one second and a little over.
  rig.Seconds(1.1);
  EXPECT_TRUE(ad->IsLoaded()) << "only the next load was to fail";
  // A failed attempt counts as a load too.
  EXPECT_EQ(rig.ads.stats().interstitialLoads, 2);
}

// Each call builds a new rig, so nothing but the seed can carry over from one run to the next.
TEST(SimAds, FlakyLoadsFailAboutHalfTheTimeTheSameWayForTheSameSeed) {
  auto outcomes = [](unsigned seed) {
    Rig rig({Mode::Flaky, seed});
    std::vector<std::shared_ptr<pf::InterstitialAd>> ads;
    // The adverts are kept in a list, so their outcomes can be read back in the order of the
    // requests.
    for (int i = 0; i < 40; ++i) {
      ads.push_back(rig.ads.CreateInterstitial("i"));
      ads.back()->Load({});
    }
    rig.Seconds(1.1);
    std::vector<bool> loaded;
    for (auto& ad : ads) loaded.push_back(ad->IsLoaded());
    return loaded;
  };
  std::vector<bool> first = outcomes(7);
  EXPECT_EQ(first, outcomes(7));
  long filled = std::count(first.begin(), first.end(), true);
  // Of 40 loads about 20 should fill. The wide bounds rule out a mode that nearly always fills or
  // nearly always fails, without tying the test to an exact count.
  EXPECT_GT(filled, 8);
  EXPECT_LT(filled, 32);
}

TEST(SimAds, AnAdvertCountsDownBeforeItCanBeClosedAndIsShownOnce) {
  Rig rig;
  auto ad = rig.Loaded(rig.ads.CreateInterstitial("i"));
  ad->Show();
  ASSERT_NE(rig.engine.Find("Advert"), nullptr);
  EXPECT_EQ(rig.Text("AdvertTitle"), "Advert");
  EXPECT_EQ(rig.Text("AdvertCountdown"), "3");
  EXPECT_FALSE(ad->IsLoaded()) << "an advert is shown once";
  EXPECT_EQ(rig.ads.stats().interstitialShows, 1);
  EXPECT_EQ(rig.ads.stats().overlay, pf::SimAdClient::OverlayKind::Interstitial);
  rig.Seconds(1.5);
  // The countdown rounds up: with 1.5 s left it shows 2.
  EXPECT_EQ(rig.Text("AdvertCountdown"), "2");
  // Together with the 1.5 s above, which are 90 frames, this makes 179, one short of the three
  // seconds.
  rig.Frames(89);
  EXPECT_EQ(rig.engine.Find("AdClose"), nullptr) << "no way out before the countdown ends";
  rig.Frames(1);
  ASSERT_NE(rig.engine.Find("AdClose"), nullptr);
  EXPECT_EQ(rig.Text("AdClose"), "\xE2\x9C\x95");
  rig.Tap("AdClose");
  EXPECT_EQ(rig.engine.Find("Advert"), nullptr);
  EXPECT_EQ(rig.ads.stats().overlay, pf::SimAdClient::OverlayKind::None);
  // The advert was used up by its first showing, so this Show opens nothing and is not counted.
  ad->Show();
  EXPECT_EQ(rig.engine.Find("Advert"), nullptr);
  EXPECT_EQ(rig.ads.stats().interstitialShows, 1);
}

// A reader who cannot see the advert come is told what it is and when it
// can be closed, in the words the game gives; its title and then its close
// button take the focus.
TEST(SimAds, AnAdvertIsAnnouncedAndCountsDownInTheWordsItIsGiven) {
  pf::StandInTexts french;
  french.advert = "Pub";
  french.rewardedAdvert = "Pub récompensée";
  french.closeAdvert = "Fermer la pub";
  // {1} is replaced by the number of seconds. The first form is used for exactly one second, the
  // second for the others tested here.
  french.closesInOne = "Tu peux la fermer dans {1} seconde";
  french.closesInMany = "Tu peux la fermer dans {1} secondes";
  french.rewardInOne = "Ton or arrive dans {1} seconde";
  french.rewardInMany = "Ton or arrive dans {1} secondes";
  struct Case {
    // given chooses between the French words above and the client's own English ones.
    bool rewarded, given;
    const char* announced;
    const char* lastSecond;
    const char* close;
  };
  for (Case c :
       {Case{false, false, "Advert. You can close it in 3 seconds", "You can close it in 1 second", "Close the advert"},
        Case{false, true, "Pub. Tu peux la fermer dans 3 secondes", "Tu peux la fermer dans 1 seconde",
             "Fermer la pub"},
        Case{true, true, "Pub récompensée. Ton or arrive dans 5 secondes", "Ton or arrive dans 1 seconde",
             "Fermer la pub"}}) {
    SCOPED_TRACE(c.announced);
    pf::SimAdsDef def;
    // The texts are handed over as a function that refers to french, which is declared before the
    // rig and so outlives it.
    if (c.given) def.texts = [&] { return french; };
    Rig rig(def);
    // Empties the list, so what is read next can only come from the advert.
    rig.engine.app().TakeAnnounced();
    if (c.rewarded)
      rig.Loaded(rig.ads.CreateRewarded("r"))->Show();
    else
      rig.Loaded(rig.ads.CreateInterstitial("i"))->Show();
    EXPECT_EQ(rig.engine.app().TakeAnnounced(), std::vector<std::string>{c.announced});
    pf::Object* title = rig.engine.Find("AdvertTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->accessibleFocus);
    const double seconds = c.rewarded ? 5 : 3;
    // Half a second before the end the countdown rounds up to 1, which calls for the singular
    // wording.
    rig.Seconds(seconds - 0.5);
    EXPECT_EQ(rig.Text("AdvertCountdown"), "1");
    EXPECT_EQ(rig.engine.Find("AdvertCountdown")->accessibleName, c.lastSecond);
    rig.Seconds(0.5);
    pf::Object* close = rig.engine.Find("AdClose");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->accessibleName, c.close);
    EXPECT_TRUE(close->accessibleFocus);
    EXPECT_EQ(rig.engine.Find("AdvertCountdown")->accessibleName, "") << "a finished countdown says nothing";
    // Taking the list above emptied it, so this also shows that the countdown's ticks were not
    // announced one by one.
    EXPECT_EQ(rig.engine.app().TakeAnnounced(), std::vector<std::string>{}) << "the focus tells the rest";
  }
}

TEST(SimAds, AShowWhileAnAdvertIsOpenReplacesItAndTheOverlaySurvivesSceneLoads) {
  Rig rig;
  rig.engine.scenes().Register(1, [](pf::Engine& e) { e.CreateRoot("Sahne"); });
  auto inter = rig.Loaded(rig.ads.CreateInterstitial("i"));
  auto rewarded = rig.Loaded(rig.ads.CreateRewarded("r"));
  inter->Show();
  rewarded->Show();
  // The load clears away the objects of the scene but must leave the overlay, which the client
  // placed above the game.
  rig.engine.scenes().Load(1);
  rig.Frames(1);
  int adverts = 0;
  // Counts the roots by name, since Find returns one object and could not reveal a second advert.
  // The comparison adds 1 or 0.
  for (auto& root : rig.engine.roots()) adverts += root->name() == "Advert";
  EXPECT_EQ(adverts, 1);
  EXPECT_EQ(rig.Text("AdvertTitle"), "Rewarded advert");
  // One frame has gone by, so just under five seconds remain and are rounded up.
  EXPECT_EQ(rig.Text("AdvertCountdown"), "5");
  EXPECT_EQ(rig.engine.Find("Advert")->layer, 100);
}

TEST(SimAds, BackClosesTheAdvertAtOnceAndNeverReachesTheGame) {
  Rig rig;
  Earned earned;
  auto ad = rig.Loaded(rig.ads.CreateRewarded("r"));
  ad->OnUserEarnedReward(earned.Handler());
  ad->Show();
  rig.Seconds(1);
  rig.engine.InjectBack();
  rig.Frames(1);
  EXPECT_FALSE(rig.engine.BackKeyDown()) << "the back key was the advert's";
  EXPECT_EQ(rig.engine.Find("Advert"), nullptr);
  // Goes well past the five seconds of a rewarded advert, so a reward still under way after
  // closing would show up.
  rig.Seconds(6);
  rig.ads.WaitIdle();
  EXPECT_TRUE(earned.calls.empty()) << "an advert closed early earns nothing";
  EXPECT_EQ(rig.ads.stats().rewardsRaised, 0);
  rig.engine.InjectBack();
  rig.Frames(1);
  EXPECT_TRUE(rig.engine.BackKeyDown()) << "with no overlay the game has the key";
}

// The game can tell its player why no gold came: the advert says it was
// closed before its reward, however it was closed, and only then.
TEST(SimAds, ARewardedAdvertClosedBeforeItsRewardSaysSoOnce) {
  struct Case {
    const char* how;
    // The reward is due at five seconds: 4.9 falls just short of it, and 5.1 just past it, when
    // the close button exists as well.
    double watched;
    bool early;
  };
  for (Case c : {Case{"back", 1, true}, Case{"driver", 4.9, true}, Case{"close button", 5.1, false}}) {
    SCOPED_TRACE(c.how);
    Rig rig;
    std::mutex m;
    std::vector<pf::RewardedAd*> closed;
    auto ad = rig.Loaded(rig.ads.CreateRewarded("r"));
    // Runs on the client's worker, hence the lock. The list is read only after WaitIdle below.
    ad->OnClosedWithoutReward([&](pf::RewardedAd* sender) {
      std::lock_guard lock(m);
      closed.push_back(sender);
    });
    auto inter = rig.Loaded(rig.ads.CreateInterstitial("i"));
    ad->Show();
    rig.Seconds(c.watched);
    if (std::string(c.how) == "back") {
      rig.engine.InjectBack();
      rig.Frames(1);
    } else if (std::string(c.how) == "driver") {
      rig.ads.CloseOverlay();
      rig.Frames(1);
    } else {
      rig.Tap("AdClose");
    }
    // The interstitial opens next, so the rewarded advert must be gone first. Otherwise showing it
    // would be a replacement and not the close under test.
    ASSERT_EQ(rig.engine.Find("Advert"), nullptr);
    inter->Show();  // an interstitial closed early is no news
    rig.ads.CloseOverlay();
    rig.ads.WaitIdle();
    // A list of exactly one entry rules out both a missing and a repeated call, and the entry must
    // be the advert itself as sender.
    EXPECT_EQ(closed, c.early ? std::vector<pf::RewardedAd*>{ad.get()} : std::vector<pf::RewardedAd*>{});
    EXPECT_EQ(rig.ads.stats().rewardsRaised, c.early ? 0 : 1);
  }
}

// A game put away with an advert on screen finds it where it left it.
TEST(SimAds, TheCountdownHoldsWhileTheGameIsNotSeen) {
  Rig rig;
  Earned earned;
  auto ad = rig.Loaded(rig.ads.CreateRewarded("r"));
  ad->OnUserEarnedReward(earned.Handler());
  ad->Show();
  rig.Seconds(2);
  rig.engine.InjectSuspend(true);
  rig.Seconds(60);
  rig.ads.WaitIdle();
  // Two of the five seconds were used up before the suspension; the sixty that follow do not
  // count.
  EXPECT_EQ(rig.Text("AdvertCountdown"), "3");
  EXPECT_EQ(rig.engine.Find("AdClose"), nullptr);
  EXPECT_TRUE(earned.calls.empty());
  rig.engine.InjectSuspend(false);
  // 2 and 2.9 make 4.9 s seen, just short of the end; the 0.2 s that follow carry it over.
  rig.Seconds(2.9);
  EXPECT_EQ(rig.engine.Find("AdClose"), nullptr) << "three seconds were still to go";
  rig.Seconds(0.2);
  rig.ads.WaitIdle();
  EXPECT_NE(rig.engine.Find("AdClose"), nullptr);
  EXPECT_EQ(earned.calls.size(), 1u);
}

TEST(SimAds, TheOverlayKeepsTapsFromWhatLiesUnderIt) {
  Rig rig;
  // Covers the whole canvas, so a tap that got past the overlay anywhere would be counted.
  auto& under = rig.engine.CreateRoot("Under", {0, 0, pf::kCanvasW, pf::kCanvasH});
  under.Add<pf::Image>();
  auto& counter = under.Add<TapCounter>();
  auto ad = rig.Loaded(rig.ads.CreateInterstitial("i"));
  ad->Show();
  rig.TapAt(540, 960);
  rig.Tap("AdvertTitle");
  EXPECT_EQ(counter.taps, 0);
  rig.ads.CloseOverlay();
  rig.Frames(1);
  rig.TapAt(540, 960);
  EXPECT_EQ(counter.taps, 1);
}

TEST(SimAds, TheRewardReachesADroppedAdvertsSubscribersOnTheWorkerThread) {
  Rig rig;
  Earned first, second;
  auto ad = rig.Loaded(rig.ads.CreateRewarded("r"));
  ad->OnUserEarnedReward(first.Handler());
  ad->OnUserEarnedReward(second.Handler());
  // Taken while the advert is still held, and used afterwards only to compare addresses.
  pf::RewardedAd* sender = ad.get();
  ad->Show();
  ad.reset();  // the game moves on to a fresh advert at once
  rig.Seconds(5);
  rig.Frames(1);
  rig.ads.WaitIdle();
  EXPECT_NE(rig.engine.Find("AdClose"), nullptr);
  for (Earned* e : {&first, &second}) {
    ASSERT_EQ(e->calls.size(), 1u);
    EXPECT_EQ(e->calls[0].sender, sender);
    EXPECT_EQ(e->calls[0].type, "gold");
    EXPECT_EQ(e->calls[0].amount, 20);
    // These subscribers hang on the client's own advert, not on one obtained through the engine,
    // so their handlers run on the worker and must lock what they share.
    EXPECT_NE(e->calls[0].thread, std::this_thread::get_id());
  }
  EXPECT_EQ(rig.ads.stats().rewardsRaised, 1);
}

// With no advert at all there is nobody to reward, and the call returns false. adA has been
// neither loaded nor shown but is the only one, so it gets the 5. Later adC is the newest, yet adB
// has been shown and takes precedence, so the 7 goes to it.
TEST(SimAds, RaiseRewardPicksTheNewestShownRewardedAdvertElseTheNewestOne) {
  Rig rig;
  EXPECT_FALSE(rig.ads.RaiseReward());
  Earned a, b, c;
  auto adA = rig.ads.CreateRewarded("r");
  adA->OnUserEarnedReward(a.Handler());
  ASSERT_TRUE(rig.ads.RaiseReward(5));
  rig.ads.WaitIdle();
  ASSERT_EQ(a.calls.size(), 1u);
  EXPECT_EQ(a.calls[0].amount, 5);
  auto adB = rig.Loaded(rig.ads.CreateRewarded("r"));
  adB->OnUserEarnedReward(b.Handler());
  adB->Show();
  // Dropping the handle does not take adB out of the running: its subscriber must still be
  // reached.
  adB.reset();
  auto adC = rig.ads.CreateRewarded("r");
  adC->OnUserEarnedReward(c.Handler());
  ASSERT_TRUE(rig.ads.RaiseReward(7));
  rig.ads.WaitIdle();
  ASSERT_EQ(b.calls.size(), 1u);
  EXPECT_EQ(b.calls[0].amount, 7);
  EXPECT_TRUE(c.calls.empty());
  EXPECT_EQ(rig.ads.stats().rewardsRaised, 2);
}

TEST(SimAds, DriverCommandsAnswerInTheirOwnShape) {
  Rig rig;
  pf::Automation driver(rig.engine, rig.backend);
  pf::AddSimCommands(driver, &rig.ads, nullptr);
  // Parses the answer, so the checks compare content and not the order of keys or the spacing.
  auto ask = [&](const std::string& line) {
    bool done = false;
    return json::parse(driver.Handle(line, done));
  };
  EXPECT_EQ(ask("ads"), json::parse(R"({"ok":true,"interstitial":{"loads":0,"shows":0,"loaded":false},
                                       "rewarded":{"loads":0,"shows":0,"rewards":0},"overlay":null})"));
  EXPECT_EQ(ask("ads reward")["error"], "no rewarded advert has been created yet");
  auto inter = rig.ads.CreateInterstitial("i");
  auto rewarded = rig.ads.CreateRewarded("r");
  Earned earned;
  rewarded->OnUserEarnedReward(earned.Handler());
  EXPECT_EQ(ask("ads fill off"), json::parse(R"({"ok":true})"));
  inter->Load({});
  // Twice the usual delay, so only the switched-off fill can be holding the load back. "ads
  // finish" then releases it although fill is still off.
  rig.Seconds(2);
  EXPECT_EQ(ask("ads")["interstitial"]["loaded"], false);
  EXPECT_EQ(ask("ads finish"), json::parse(R"({"ok":true})"));
  EXPECT_EQ(ask("ads")["interstitial"], json::parse(R"({"loads":1,"shows":0,"loaded":true})"));
  inter->Show();
  EXPECT_EQ(ask("ads")["overlay"], "interstitial");
  EXPECT_EQ(ask("ads close"), json::parse(R"({"ok":true})"));
  EXPECT_EQ(ask("ads")["overlay"], nullptr);
  EXPECT_EQ(ask("ads reward 3")["ok"], true);
  EXPECT_EQ(ask("ads")["rewarded"]["rewards"], 1) << "the answer waits for the worker";
  EXPECT_EQ(earned.calls.at(0).amount, 3);
  // Fill has to be back on first, or the next load would merely be held instead of failing.
  EXPECT_EQ(ask("ads fill on")["ok"], true);
  EXPECT_EQ(ask("ads fail")["ok"], true);
  inter = rig.ads.CreateInterstitial("i");
  inter->Load({});
  rig.Seconds(1.1);
  EXPECT_EQ(ask("ads")["interstitial"]["loaded"], false) << "the newest interstitial failed";
  // Covers missing, unknown, negative and surplus arguments as well as unknown commands. Each must
  // be answered with a reason and not passed over in silence.
  for (const char* bad : {"ads fill", "ads fill maybe", "ads reward x", "ads reward -1", "ads reward 1 2",
                          "ads close now", "ads dance", "services"}) {
    json j = ask(bad);
    EXPECT_EQ(j["ok"], false) << bad;
    EXPECT_TRUE(j["error"].is_string() && !j["error"].get<std::string>().empty()) << bad;
  }
}

}  // namespace
