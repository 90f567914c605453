// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "common/EngineRig.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/headless/Automation.h"

namespace {

// Receives the clicks of all three buttons of Screen, so one component tells which of them acted.
struct Taps : pf::Component {
  // Null until the scene's builder sets it; HidePanel must not be called before that.
  pf::Object* panel = nullptr;
  int underTaps = 0, elsewhereTaps = 0;
  void Under() { ++underTaps; }
  void Elsewhere() { ++elsewhereTaps; }
  void HidePanel() { panel->SetActive(false); }
};

// A panel whose button hides it and bares a second button under the same
// spot, as "Next question" does over an answer.
struct Screen : EngineRig {
  // The builder runs inside the frame at the end, so taps is valid once the constructor returns.
  // "Panel" has the same box as "Under" and is added after it, so it lies on top and takes the
  // first tap.
  Screen() {
    engine.scenes().Register(0, [this](pf::Engine& e) {
      pf::Object& root = e.CreateRoot("Root", {0, 0, pf::kCanvasW, pf::kCanvasH});
      taps = &root.Add<Taps>();
      root.AddChild("Under", {340, 900, 400, 200}).Add<pf::Button>().bind(*taps, &Taps::Under);
      taps->panel = &root.AddChild("Panel", {340, 900, 400, 200});
      taps->panel->Add<pf::Button>().bind(*taps, &Taps::HidePanel);
      root.AddChild("Elsewhere", {0, 0, 200, 200}).Add<pf::Button>().bind(*taps, &Taps::Elsewhere);
    });
    engine.scenes().Load(0);
    Frames(1);
  }
  Taps* taps = nullptr;
};

struct SecondTap {
  const char* name;
  double after;  // seconds after the tap that hid the panel
  float x, y;
  // True sends the second tap through InjectPress, which the guard lets through, instead of TapAt.
  bool deliberate;
  // How many taps the bared button should have received: 0 when the guard swallows the second tap,
  // 1 when it lets it by.
  int underTaps;
};

class DoubleTap : public ::testing::TestWithParam<SecondTap> {};

TEST_P(DoubleTap, TheSecondTapOfADoubleTapNeverTakesWhatTheFirstRevealed) {
  const SecondTap& c = GetParam();
  Screen s;
  s.TapAt(540, 1000);
  // The panel is only switched off, not destroyed: Find passes over inactive objects.
  ASSERT_EQ(s.engine.Find("Panel"), nullptr) << "the first tap hides the panel";
  s.Seconds(c.after);
  if (c.deliberate) {
    s.engine.InjectPress(c.x, c.y);
    s.Frames(1);
  } else {
    s.TapAt(c.x, c.y);
  }
  EXPECT_EQ(s.taps->underTaps, c.underTaps);
}

// Every point lies inside the bared button, x 340 to 740 and y 900 to 1100, so a count of 0 means
// a swallowed tap, not a miss. At 0.12 s a tap 60 units off on both axes, about 85 away, is still
// taken for the same spot; (360, 910), about 200 away, is not. After 0.35 s the same spot counts
// again.
INSTANTIATE_TEST_SUITE_P(Table, DoubleTap,
                         ::testing::Values(SecondTap{"SameSpotAt120ms", 0.12, 540, 1000, false, 0},
                                           SecondTap{"AFingerWidthAwayAt120ms", 0.12, 600, 1060, false, 0},
                                           SecondTap{"SameSpotAfterAPause", 0.35, 540, 1000, false, 1},
                                           SecondTap{"ElsewhereOnTheButtonAt120ms", 0.12, 360, 910, false, 1},
                                           SecondTap{"ANamedPressAt120ms", 0.12, 540, 1000, true, 1}),
                         [](const ::testing::TestParamInfo<SecondTap>& i) { return std::string(i.param.name); });

// The first two taps come without a pause on one spot and both count, because the first changed
// nothing on screen. The tap at (540, 1000) does hide the panel, but (100, 100) is far from it and
// so is heard 0.1 s later.
TEST(DoubleTapGuard, ATapThatChangesNothingLeavesTheNextOneAlone) {
  Screen s;
  s.TapAt(100, 100);
  s.TapAt(100, 100);
  EXPECT_EQ(s.taps->elsewhereTaps, 2);
  s.TapAt(540, 1000);
  s.Seconds(0.1);
  s.TapAt(100, 100);
  EXPECT_EQ(s.taps->elsewhereTaps, 3) << "the guard keeps to the spot of the tap that changed the screen";
}

struct Counter : pf::Component {
  Counter() {
    Operation("Fire", [this] { ++fired; });
  }
  // Sums the game's own clock, which shows whether time passed for components and not merely
  // whether frames ran.
  void Update() override { elapsed += ctx().world.deltaTime(); }
  int fired = 0;
  float elapsed = 0;
};

// Half a second is asked for and a quarter passes before the suspension. The ten seconds after it
// count for nothing. One frame and 0.2 s later the total is about 0.47 s, still short; a further
// 0.1 s takes it past the mark.
TEST(Suspend, TheClockScheduledCallsAndSoundHoldUntilTheGameIsSeenAgain) {
  EngineRig m;
  Counter* c = nullptr;
  m.engine.scenes().Register(0, [&](pf::Engine& e) { c = &e.CreateRoot("C").Add<Counter>(); });
  m.engine.scenes().Load(0);
  m.Frames(1);
  c->Invoke("Fire", 0.5f);
  m.Seconds(0.25);
  m.engine.InjectSuspend(true);
  m.Seconds(10);
  EXPECT_TRUE(m.engine.suspended());
  EXPECT_TRUE(m.backend.paused());
  EXPECT_EQ(c->fired, 0);
  // The tolerance is a little more than one frame of 1/60 s.
  EXPECT_NEAR(c->elapsed, 0.25f, 0.02f);
  m.engine.InjectSuspend(false);
  m.Frames(1);
  EXPECT_FALSE(m.backend.paused());
  m.Seconds(0.2);
  EXPECT_EQ(c->fired, 0) << "a quarter of a second was still to go";
  m.Seconds(0.1);
  EXPECT_EQ(c->fired, 1);
}

// EngineRig is a base, so the engine and the back end exist before the driver that is built on
// them and outlast it.
struct KeyDriver : ::testing::Test, EngineRig {
  KeyDriver() : driver(engine, backend) {}
  // Returns the driver's answer as raw text; the done flag is of no interest to these tests and is
  // dropped.
  std::string Do(const std::string& line) {
    bool done = false;
    return driver.Handle(line, done);
  }
  pf::Automation driver;
};

TEST_F(KeyDriver, KeysTapsAndFocusArriveAsTheBackEndsDeliverThem) {
  std::vector<pf::Key> seen;
  bool back = false;
  struct Watch : pf::Component {
    // Both pointers are filled in by the scene's builder right after Add, before the first Update
    // can read them.
    std::vector<pf::Key>* seen;
    bool* back;
    void Update() override {
      // The keys are polled in the order in which they are sent below. A key that stayed down for
      // a second frame would be pushed twice and break the comparison.
      for (pf::Key k : {pf::Key::Num1, pf::Key::D, pf::Key::Enter, pf::Key::Space, pf::Key::M, pf::Key::Num8,
                        pf::Key::L, pf::Key::S})
        if (ctx().world.KeyDown(k)) seen->push_back(k);
      if (ctx().world.BackKeyDown()) *back = true;
    }
  };
  engine.scenes().Register(0, [&](pf::Engine& e) {
    auto& w = e.CreateRoot("W").Add<Watch>();
    w.seen = &seen;
    w.back = &back;
  });
  engine.scenes().Load(0);
  Frames(2);
  for (const char* k : {"1", "d", "enter", "space", "m", "8", "l", "s", "escape"})
    EXPECT_EQ(Do(std::string("key ") + k), R"({"ok":true})");
  Frames(1);
  EXPECT_EQ(seen, (std::vector<pf::Key>{pf::Key::Num1, pf::Key::D, pf::Key::Enter, pf::Key::Space, pf::Key::M,
                                        pf::Key::Num8, pf::Key::L, pf::Key::S}))
      << "each key is seen in its own frame only";
  EXPECT_TRUE(back);
  EXPECT_EQ(Do("suspend"), R"({"ok":true})");
  EXPECT_TRUE(engine.suspended());
  EXPECT_EQ(Do("resume"), R"({"ok":true})");
  EXPECT_FALSE(engine.suspended());
  EXPECT_EQ(Do("tap 540 960"), R"({"ok":true})");
  // Refused are missing, surplus and unknown words as well as points off the canvas. The right
  // edge is outside, so an x of 1080 already fails, and "nan" is not accepted as a number.
  for (const char* bad : {"key", "key f", "key enter now", "tap", "tap 540", "tap -1 5", "tap 1080 5", "tap 5 nan",
                          "tap 1 2 3", "suspend now"})
    EXPECT_NE(Do(bad).find(R"("ok":false)"), std::string::npos) << bad;
}

}  // namespace
