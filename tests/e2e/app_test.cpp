// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/Process.h"
#include "rules/Rules.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Plays the game from outside, as a child process that takes text commands and answers in JSON.
// The tests click or tap objects, move the game's time on with "step", then read the object tree,
// the saved record and the service reports to see what happened. Each test gets a data directory
// named after it, and launching twice on the same directory shows what survived the first process.
// Time has to be stepped between an answer and the panel that follows it.
struct AppTest : ::testing::Test {
  void SetUp() override {
    dir = fs::temp_directory_path() / ("popquiz-e2e-" + std::to_string(getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A directory left by an earlier run with the same process id would bring its old record into
    // a first launch.
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(AppTest, FirstLaunchLanguageAndARelaunchThatRemembers) {
  {
    Process p({"--data-dir", dir.string(), "--seed", "3"});
    EXPECT_EQ(p.Ask("scene")["scene"], scene::kLanguages);
    EXPECT_TRUE(p.Ask("click ES")["ok"]);
    EXPECT_EQ(p.Ask("scene")["scene"], scene::kMainMenu);
    EXPECT_EQ(p.Ask("log")["lines"], json::parse("[\"3\"]"));
    EXPECT_EQ(p.Ask("quit")["ok"], true);
    // The first process must be gone before the second one opens the same directory.
    EXPECT_EQ(p.Wait(), 0);
  }
  Process p({"--data-dir", dir.string()});
  EXPECT_EQ(p.Ask("scene")["scene"], scene::kMainMenu);
  json r = p.Ask("record")["record"];
  EXPECT_EQ(r["dil"], 3);
  EXPECT_EQ(r["altin"], 100);
  bool jugar = false;
  json tree = p.Ask("tree");
  // Objects without a label count as empty text instead of throwing.
  for (auto& o : tree["objects"]) jugar |= o.value("label", std::string()) == "Jugar";
  if (!jugar) ADD_FAILURE() << tree.dump().substr(0, 3000);
  EXPECT_TRUE(jugar) << "the menu speaks Spanish";
}

TEST_F(AppTest, AKilledProcessLosesNothingThatWasAcknowledged) {
  {
    Process p({"--data-dir", dir.string()});
    p.Ask("click TR");
    p.Ask("click OyunModu");
    p.Ask("click Leveller");
    ASSERT_TRUE(p.Ask("click Level1")["ok"]);
    // No quit is sent, so anything the game would write only on a normal exit is lost; the values
    // below must have been saved by the time the clicks were answered.
    p.Kill();
  }
  Process p({"--data-dir", dir.string()});
  json r = p.Ask("record")["record"];
  EXPECT_EQ(r["dil"], 1);
  EXPECT_EQ(r["level"], 1);
  EXPECT_EQ(r["acikLeveller"], 1);
}

TEST_F(AppTest, TheGamesQuitEndsTheProcessAfterAnswering) {
  Process p({"--seed", "1"});
  p.Ask("click EN");
  EXPECT_TRUE(p.Ask("click Quit")["ok"]);
  EXPECT_EQ(p.Wait(), 0);
}

// The first object the tree lists under that name, or null.
json Nesne(const json& tree, const std::string& name) {
  for (auto& o : tree["objects"])
    if (o["name"] == name) return o;
  // Becomes a JSON null, which callers test with is_null().
  return nullptr;
}

TEST_F(AppTest, OneWholeLevelRunThroughTheDriver) {
  Process p({"--data-dir", dir.string(), "--seed", "5", "--ads", "ready"});
  p.Ask("click EN");
  p.Ask("click OyunModu");
  p.Ask("click Leveller");
  p.Ask("click Level1");
  p.Ask("step 1");
  int cevap = 0;
  // Each pass does one thing, and the guard turns a stuck game into a failed count below instead
  // of an endless loop.
  for (int guard = 0; guard < 200 && cevap < 20; ++guard) {
    json t = p.Ask("tree");
    // The close button is looked for before the advert itself: with both in the tree, testing
    // Advert first would only step time and never close it.
    if (!Nesne(t, "AdClose").is_null()) {
      p.Ask("click AdClose");
    } else if (!Nesne(t, "Advert").is_null()) {
      p.Ask("step 1");
    } else if (!Nesne(t, "SonrakiSoru").is_null()) {
      p.Ask("click SonrakiSoru");
    } else {
      // Answers go A, B, C, D in turn, right or wrong (cevap 5 gives B), so the checks below are
      // worked out from the recorded score instead of a fixed one.
      ASSERT_TRUE(p.Ask(std::string("click ") + "ABCD"[cevap % 4])["ok"]);
      ++cevap;
      p.Ask("step 0.5");
    }
  }
  ASSERT_EQ(cevap, 20);
  json t = p.Ask("tree");
  ASSERT_FALSE(Nesne(t, "BittiPanel").is_null());
  json r = p.Ask("record")["record"];
  std::string skor = "Score = (" + std::to_string(r.value("skor1", 0)) + "/20)";
  bool gorulen = false;
  for (auto& o : t["objects"]) gorulen |= o.value("label", std::string()) == skor;
  EXPECT_TRUE(gorulen) << skor;
  // Two gold for each right answer on top of the starting 100: a score of 7 gives 114.
  EXPECT_EQ(r["altin"], 100 + 2 * r.value("skor1", 0));
  json s = p.Ask("services");
  // One report per right answer, the last carrying the final gold; with a score of 0 there is no
  // last report to read.
  ASSERT_EQ(s["reports"].size(), std::size_t(r.value("skor1", 0)));
  if (!s["reports"].empty()) {
    EXPECT_EQ(s["reports"].back()["score"], r["altin"]);
  }
}

TEST_F(AppTest, ASurvivalRunAndBothJokersThroughTheDriver) {
  Process p({"--seed", "9", "--ads", "ready"});
  p.Ask("click EN");
  p.Ask("click OyunModu");
  p.Ask("click Survival");
  p.Ask("step 1");
  json t;
  for (int guard = 0; guard < 400; ++guard) {
    t = p.Ask("tree");
    if (!Nesne(t, "AdClose").is_null()) {
      p.Ask("click AdClose");
      continue;
    }
    if (!Nesne(t, "Advert").is_null()) {
      p.Ask("step 1");
      continue;
    }
    if (!Nesne(t, "YanlışPanel").is_null() || !Nesne(t, "BittiPanel").is_null()) break;
    p.Ask("click B");
    p.Ask("step 0.5");
  }
  // The loop also ends when its guard runs out, and this tells that apart from a run that really
  // finished.
  EXPECT_TRUE(!Nesne(t, "YanlışPanel").is_null() || !Nesne(t, "BittiPanel").is_null());
  EXPECT_EQ(p.Ask("record")["record"]["altin"], 100) << "survival neither earns nor spends";

  p.Ask("back");
  EXPECT_EQ(p.Ask("scene")["scene"], scene::kGameMode);
  p.Ask("click Leveller");
  p.Ask("click Level1");
  p.Ask("step 1");
  ASSERT_TRUE(p.Ask("click CevapEle")["ok"]);
  int etkin = 0;
  // Each true adds 1, so two of the four options remain after the fifty-fifty. The tree is asked
  // for afresh each time.
  for (const char* h : {"A", "B", "C", "D"}) etkin += Nesne(p.Ask("tree"), h)["interactable"].get<bool>();
  EXPECT_EQ(etkin, 2);
  EXPECT_EQ(p.Ask("record")["record"]["altin"], 75);
  ASSERT_TRUE(p.Ask("click SoruGec")["ok"]);
  // The skip counts as a right answer, as skor1 shows, so 75 falls by 48: 50 spent and 2 earned.
  EXPECT_EQ(p.Ask("record")["record"]["altin"], 27);
  EXPECT_EQ(p.Ask("record")["record"]["skor1"], 1);
}

// The middle of the named object as the tree has it, as "X Y".
std::string Middle(const json& tree, const std::string& name) {
  // The last match wins here, while Nesne takes the first. A rect of x 100, y 40, width 60, height
  // 20 gives the point 130, 50.
  json r;
  for (auto& o : tree["objects"])
    if (o["name"] == name) r = o["rect"];
  if (r.is_null()) return "0 0";
  return std::to_string(r[0].get<double>() + r[2].get<double>() / 2) + " " +
         std::to_string(r[1].get<double>() + r[3].get<double>() / 2);
}

// A double tap is one gesture: its second touch never takes a control that
// its first one brought up under the finger. A later touch does.
TEST_F(AppTest, ADoubleTapNeverTakesWhatTheFirstTapBroughtUp) {
  Process p({"--seed", "4", "--ads", "never"});
  p.Ask("click EN");
  // Kept as a point, not a name, so that later taps land on the same spot whatever screen is there
  // by then.
  std::string play = Middle(p.Ask("tree"), "OyunModu");
  p.Ask("tap " + play);
  p.Ask("step 0.1");
  p.Ask("tap " + play);
  EXPECT_EQ(p.Ask("scene")["scene"], scene::kGameMode) << "Levels lies under Play: the mode screen stays";
  // This puts the third tap 0.35 s after the second and 0.45 s after the first, late enough to
  // count as a touch of its own.
  p.Ask("step 0.35");
  p.Ask("tap " + play);
  EXPECT_EQ(p.Ask("scene")["scene"], scene::kLevelSelect) << "a tap after a moment takes it";

  p.Ask("click Level1");
  p.Ask("tap " + Middle(p.Ask("tree"), "A"));
  p.Ask("step 0.5");
  // Measured while the panel is up; once the question returns, the same point falls on answer B.
  std::string next = Middle(p.Ask("tree"), "SonrakiSoru");
  p.Ask("tap " + next);
  p.Ask("step 0.1");
  p.Ask("tap " + next);
  json b = Nesne(p.Ask("tree"), "B");
  ASSERT_FALSE(b.is_null()) << "the question is back";
  EXPECT_EQ(b["sprite"], "butonBg") << "answer B lies under Next question and was not taken";
  EXPECT_TRUE(Nesne(p.Ask("tree"), "Dogru").is_null());
  p.Ask("step 0.35");
  p.Ask("tap " + next);
  EXPECT_TRUE(Nesne(p.Ask("tree"), "B")["sprite"].is_null()) << "a considered tap answers";
}

// Put away in the middle of a survival run (a call, another app), the game
// keeps the run, its clock and its music where they were.
TEST_F(AppTest, ASurvivalRunWaitsOutAPhoneCall) {
  Process p({"--seed", "6", "--ads", "never"});
  p.Ask("click EN");
  p.Ask("click OyunModu");
  p.Ask("click Survival");
  p.Ask("step 5");
  // Read after five seconds of play and compared as text, so the clock has to stand still to the
  // last digit shown.
  std::string clock = Nesne(p.Ask("tree"), "Zaman")["label"];
  EXPECT_TRUE(p.Ask("suspend")["ok"]);
  p.Ask("step 120");
  json t = p.Ask("tree");
  EXPECT_EQ(Nesne(t, "Zaman")["label"], clock);
  EXPECT_TRUE(Nesne(t, "BittiPanel").is_null()) << "the run is not over";
  EXPECT_TRUE(p.Ask("resume")["ok"]);
  p.Ask("step 1");
  // The label must move again after the resume, which also shows that the match above did not come
  // from a clock that never runs.
  EXPECT_NE(Nesne(p.Ask("tree"), "Zaman")["label"], clock);
  json audio = p.Ask("audio");
  bool music = false;
  for (auto& c : audio["playing"]) music |= c == "muzik";
  EXPECT_TRUE(music) << "the music goes on";
}

}  // namespace
