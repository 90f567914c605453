// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "common/LevelRig.h"
#include "platform/net/OnlineNotice.h"
#include "scenes/Assets.h"
#include "shell/Notice.h"

namespace {

// The notices of the screen that are up, by name.
std::vector<std::string> Up(GameRig& o) {
  std::vector<std::string> names;
  for (pf::Object* ob : o.engine.ActiveObjects())
    if (ob->Get<Notice>()) names.push_back(ob->name());
  return names;
}

bool Overlap(const pf::Rect& a, const pf::Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// A screen with two things to say, one after the other, before either has
// gone by itself.
struct TwoNotices {
  const char* name;
  std::function<void(LevelRig&)> enter;
  std::function<void(LevelRig&)> first, second;
  const char* firstUp;
  const char* secondUp;
};

class Notices : public ::testing::TestWithParam<TwoNotices> {};

// One notice at a time, in a place that covers no control of its screen,
// and a tap on it (through the driver, as a finger lands) takes it away
// and reaches nothing under it.
TEST_P(Notices, OneAtATimeOverNoControlAndATapOnItGoesNoFurther) {
  const TwoNotices& c = GetParam();
  LevelRig o(1, 4);
  c.enter(o);
  c.first(o);
  ASSERT_EQ(Up(o), std::vector<std::string>{c.firstUp});
  o.Step(0.5);
  c.second(o);
  ASSERT_EQ(Up(o), std::vector<std::string>{c.secondUp}) << "the newer notice takes the older one's place";

  pf::Object& notice = *o.Find(c.secondUp);
  const pf::Rect r = notice.ScreenRect();
  for (pf::Object* ob : o.engine.ActiveObjects()) {
    if (!ob->Get<pf::Button>()) continue;
    EXPECT_FALSE(Overlap(ob->ScreenRect(), r)) << c.secondUp << " covers " << ob->Path();
  }

  // Not the red of a wrong answer, which it would be taken for.
  const pf::Sprite* look = notice.Get<pf::Image>()->sprite;
  ASSERT_NE(look, nullptr);
  for (const pf::Color& k : {look->top, look->bottom, look->border}) {
    const float d = std::hypot(k.r - colour::kWrong.r, k.g - colour::kWrong.g, k.b - colour::kWrong.b);
    EXPECT_GT(d, 0.4f) << c.secondUp << " looks like a wrong answer";
  }

  const auto record = o.Command("record");
  const int scene = o.Scene();
  const int answered = o.Scene() == scene::kLevelRun ? o.run().kacSoruSorduk : 0;
  o.Step(1);  // past the double-tap guard of whatever brought it up
  EXPECT_EQ(o.Command("tap " + std::to_string(int(r.x + r.w / 2)) + " " + std::to_string(int(r.y + r.h / 2))),
            R"({"ok":true})");
  EXPECT_EQ(Up(o), std::vector<std::string>{}) << "the tap takes it away";
  EXPECT_EQ(o.Scene(), scene);
  EXPECT_EQ(o.Command("record"), record);
  if (scene == scene::kLevelRun) {
    EXPECT_EQ(o.run().kacSoruSorduk, answered) << "and answers nothing";
  }
}

void NoAdvert(LevelRig& o) {
  for (auto& a : o.ads.rewarded) a->ready = false;
}

// Presses `button` with no advert to show, or with one that pays.
std::function<void(LevelRig&)> Advert(const char* button, bool pays) {
  return [button, pays](LevelRig& o) {
    auto shown = o.ads.rewarded.back();
    shown->ready = pays;
    o.Tap(button);
    if (!pays) return;
    shown->GrantReward(20);
    o.Step();
  };
}

void Enter(LevelRig& o, int scene) {
  o.engine.scenes().Load(scene);
  o.Step();
}

INSTANTIATE_TEST_SUITE_P(
    Table, Notices,
    ::testing::Values(TwoNotices{"LevelRunNoAdvertThenNotEnoughGold", NoAdvert,
                                 [](LevelRig& o) { o.Tap("OdulluReklam"); }, [](LevelRig& o) { o.Tap("SoruGec"); },
                                 "Bildirim", "YetersizAltın"},
                      TwoNotices{"LevelRunNotEnoughGoldThenNoAdvert", NoAdvert, [](LevelRig& o) { o.Tap("CevapEle"); },
                                 [](LevelRig& o) { o.Tap("OdulluReklam"); }, "YetersizAltın", "Bildirim"},
                      TwoNotices{"LevelRunNoAdvertThenReward", [](LevelRig&) {}, Advert("OdulluReklam", false),
                                 Advert("OdulluReklam", true), "Bildirim", "Reward"},
                      TwoNotices{"MarketNoAdvertThenReward", [](LevelRig& o) { Enter(o, scene::kMarket); },
                                 Advert("Reklam", false), Advert("Reklam", true), "Bildirim", "Reward"},
                      TwoNotices{"LevelsTwoLockedLevels", [](LevelRig& o) { Enter(o, scene::kLevelSelect); },
                                 [](LevelRig& o) { o.Tap("Level7/Kilitli"); },
                                 [](LevelRig& o) { o.Tap("Level8/Kilitli"); }, "Bildirim", "Bildirim"}),
    [](const ::testing::TestParamInfo<TwoNotices>& i) { return std::string(i.param.name); });

// The online client's notice shares the screen's one place with the
// game's: it comes up there, covering no control, sends the game's notice
// away and is sent away by the next, moves to each screen's place, and a
// tap on it reaches nothing under it.
TEST(Notice, TheOnlineClientsNoticeSharesThePlaceOneAtATime) {
  LevelRig o(1, 0);
  const pf::net::OnlineLook look;
  pf::net::OnlineNotice online(o.engine, look);
  o.Tap("SoruGec");
  ASSERT_EQ(Up(o), std::vector<std::string>{"YetersizAltın"});
  online.Show("The leaderboard can’t be reached.");
  o.Step();
  EXPECT_EQ(Up(o), std::vector<std::string>{}) << "the game's notice made way";
  pf::Object* card = o.Find("OnlineNotice");
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->ScreenRect(), o.engine.notices().place);
  for (pf::Object* ob : o.engine.ActiveObjects()) {
    if (!ob->Get<pf::Button>()) continue;
    EXPECT_FALSE(Overlap(ob->ScreenRect(), card->ScreenRect())) << "covers " << ob->Path();
  }
  o.Step(0.5);
  o.Tap("CevapEle");
  EXPECT_FALSE(online.shown()) << "and makes way in turn";

  online.Show("The leaderboard can’t be reached.");
  o.Back();
  o.Step();
  ASSERT_EQ(o.Scene(), scene::kLevelSelect);
  card = o.Find("OnlineNotice");
  ASSERT_NE(card, nullptr) << "it outlives the screen";
  EXPECT_EQ(card->ScreenRect(), o.engine.notices().place) << "in the level list's place, under the last row";
  const pf::Rect r = card->ScreenRect();
  o.Step(1);
  o.Command("tap " + std::to_string(int(r.x + r.w / 2)) + " " + std::to_string(int(r.y + r.h / 2)));
  o.Step();
  EXPECT_FALSE(online.shown());
  EXPECT_EQ(o.Scene(), scene::kLevelSelect);
  EXPECT_EQ(Up(o), std::vector<std::string>{}) << "the tap pressed no locked level under it";
}

// A notice counts its time only while it can be seen: a reward paid while
// the advert is still on screen is there when the player comes back.
TEST(Notice, TimeUnderAnAdvertIsNotTimeSeen) {
  SimGame g;
  g.Ask("click EN");
  g.Ask("click Market");
  g.Ask("step 1");
  g.Ask("click Reklam");
  g.Ask("step 5.5");  // the countdown has paid
  pf::Object* reward = g.engine().Find("Reward");
  ASSERT_NE(reward, nullptr);
  EXPECT_FALSE(g.engine().Reachable(*reward)) << "under the advert";
  g.Ask("step 5");
  ASSERT_NE(g.engine().Find("Reward"), nullptr) << "still waiting to be seen";
  g.Ask("click AdClose");
  g.Ask("step 1.9");
  EXPECT_NE(g.engine().Find("Reward"), nullptr);
  g.Ask("step 0.2");
  EXPECT_EQ(g.engine().Find("Reward"), nullptr) << "gone once seen for its time";
}

}  // namespace
