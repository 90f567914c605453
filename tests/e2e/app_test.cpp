// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/Surec.h"
#include "rules/Rules.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct AppTest : ::testing::Test {
  void SetUp() override {
    dir = fs::temp_directory_path() / ("popquiz-e2e-" + std::to_string(getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(AppTest, FirstLaunchLanguageAndARelaunchThatRemembers) {
  {
    Surec p({"--data-dir", dir.string(), "--seed", "3"});
    EXPECT_EQ(p.Sor("scene")["scene"], scene::kLanguages);
    EXPECT_TRUE(p.Sor("click ES")["ok"]);
    EXPECT_EQ(p.Sor("scene")["scene"], scene::kMainMenu);
    EXPECT_EQ(p.Sor("log")["lines"], json::parse("[\"3\"]"));
    EXPECT_EQ(p.Sor("quit")["ok"], true);
    EXPECT_EQ(p.Bekle(), 0);
  }
  Surec p({"--data-dir", dir.string()});
  EXPECT_EQ(p.Sor("scene")["scene"], scene::kMainMenu);
  json r = p.Sor("record")["record"];
  EXPECT_EQ(r["dil"], 3);
  EXPECT_EQ(r["altin"], 100);
  bool jugar = false;
  json tree = p.Sor("tree");
  for (auto& o : tree["objects"]) jugar |= o.value("label", std::string()) == "Jugar";
  if (!jugar) ADD_FAILURE() << tree.dump().substr(0, 3000);
  EXPECT_TRUE(jugar) << "the menu speaks Spanish";
}

TEST_F(AppTest, AKilledProcessLosesNothingThatWasAcknowledged) {
  {
    Surec p({"--data-dir", dir.string()});
    p.Sor("click TR");
    p.Sor("click OyunModu");
    p.Sor("click Leveller");
    ASSERT_TRUE(p.Sor("click Level1")["ok"]);
    p.Oldur();
  }
  Surec p({"--data-dir", dir.string()});
  json r = p.Sor("record")["record"];
  EXPECT_EQ(r["dil"], 1);
  EXPECT_EQ(r["level"], 1);
  EXPECT_EQ(r["acikLeveller"], 1);
}

TEST_F(AppTest, TheGamesQuitEndsTheProcessAfterAnswering) {
  Surec p({"--seed", "1"});
  p.Sor("click EN");
  EXPECT_TRUE(p.Sor("click Quit")["ok"]);
  EXPECT_EQ(p.Bekle(), 0);
}

// The first object the tree lists under that name, or null.
json Nesne(const json& tree, const std::string& name) {
  for (auto& o : tree["objects"])
    if (o["name"] == name) return o;
  return nullptr;
}

TEST_F(AppTest, OneWholeLevelRunThroughTheDriver) {
  Surec p({"--data-dir", dir.string(), "--seed", "5", "--ads", "ready"});
  p.Sor("click EN");
  p.Sor("click OyunModu");
  p.Sor("click Leveller");
  p.Sor("click Level1");
  p.Sor("step 1");
  int cevap = 0;
  for (int guard = 0; guard < 200 && cevap < 20; ++guard) {
    json t = p.Sor("tree");
    if (!Nesne(t, "AdClose").is_null()) {
      p.Sor("click AdClose");
    } else if (!Nesne(t, "Advert").is_null()) {
      p.Sor("step 1");
    } else if (!Nesne(t, "SonrakiSoru").is_null()) {
      p.Sor("click SonrakiSoru");
    } else {
      ASSERT_TRUE(p.Sor(std::string("click ") + "ABCD"[cevap % 4])["ok"]);
      ++cevap;
      p.Sor("step 0.5");
    }
  }
  ASSERT_EQ(cevap, 20);
  json t = p.Sor("tree");
  ASSERT_FALSE(Nesne(t, "BittiPanel").is_null());
  json r = p.Sor("record")["record"];
  std::string skor = "Score = (" + std::to_string(r.value("skor1", 0)) + "/20)";
  bool gorulen = false;
  for (auto& o : t["objects"]) gorulen |= o.value("label", std::string()) == skor;
  EXPECT_TRUE(gorulen) << skor;
  EXPECT_EQ(r["altin"], 100 + 2 * r.value("skor1", 0));
  json s = p.Sor("services");
  ASSERT_EQ(s["reports"].size(), std::size_t(r.value("skor1", 0)));
  if (!s["reports"].empty()) {
    EXPECT_EQ(s["reports"].back()["score"], r["altin"]);
  }
}

TEST_F(AppTest, ASurvivalRunAndBothJokersThroughTheDriver) {
  Surec p({"--seed", "9", "--ads", "ready"});
  p.Sor("click EN");
  p.Sor("click OyunModu");
  p.Sor("click Survival");
  p.Sor("step 1");
  json t;
  for (int guard = 0; guard < 400; ++guard) {
    t = p.Sor("tree");
    if (!Nesne(t, "AdClose").is_null()) {
      p.Sor("click AdClose");
      continue;
    }
    if (!Nesne(t, "Advert").is_null()) {
      p.Sor("step 1");
      continue;
    }
    if (!Nesne(t, "YanlışPanel").is_null() || !Nesne(t, "BittiPanel").is_null()) break;
    p.Sor("click B");
    p.Sor("step 0.5");
  }
  EXPECT_TRUE(!Nesne(t, "YanlışPanel").is_null() || !Nesne(t, "BittiPanel").is_null());
  EXPECT_EQ(p.Sor("record")["record"]["altin"], 100) << "survival neither earns nor spends";

  p.Sor("back");
  EXPECT_EQ(p.Sor("scene")["scene"], scene::kGameMode);
  p.Sor("click Leveller");
  p.Sor("click Level1");
  p.Sor("step 1");
  ASSERT_TRUE(p.Sor("click CevapEle")["ok"]);
  int etkin = 0;
  for (const char* h : {"A", "B", "C", "D"}) etkin += Nesne(p.Sor("tree"), h)["interactable"].get<bool>();
  EXPECT_EQ(etkin, 2);
  EXPECT_EQ(p.Sor("record")["record"]["altin"], 75);
  ASSERT_TRUE(p.Sor("click SoruGec")["ok"]);
  EXPECT_EQ(p.Sor("record")["record"]["altin"], 27);
  EXPECT_EQ(p.Sor("record")["record"]["skor1"], 1);
}

// The middle of the named object as the tree has it, as "X Y".
std::string Middle(const json& tree, const std::string& name) {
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
  Surec p({"--seed", "4", "--ads", "never"});
  p.Sor("click EN");
  std::string play = Middle(p.Sor("tree"), "OyunModu");
  p.Sor("tap " + play);
  p.Sor("step 0.1");
  p.Sor("tap " + play);
  EXPECT_EQ(p.Sor("scene")["scene"], scene::kGameMode) << "Levels lies under Play: the mode screen stays";
  p.Sor("step 0.35");
  p.Sor("tap " + play);
  EXPECT_EQ(p.Sor("scene")["scene"], scene::kLevelSelect) << "a tap after a moment takes it";

  p.Sor("click Level1");
  p.Sor("tap " + Middle(p.Sor("tree"), "A"));
  p.Sor("step 0.5");
  std::string next = Middle(p.Sor("tree"), "SonrakiSoru");
  p.Sor("tap " + next);
  p.Sor("step 0.1");
  p.Sor("tap " + next);
  json b = Nesne(p.Sor("tree"), "B");
  ASSERT_FALSE(b.is_null()) << "the question is back";
  EXPECT_EQ(b["sprite"], "butonBg") << "answer B lies under Next question and was not taken";
  EXPECT_TRUE(Nesne(p.Sor("tree"), "Dogru").is_null());
  p.Sor("step 0.35");
  p.Sor("tap " + next);
  EXPECT_TRUE(Nesne(p.Sor("tree"), "B")["sprite"].is_null()) << "a considered tap answers";
}

// Put away in the middle of a survival run (a call, another app), the game
// keeps the run, its clock and its music where they were.
TEST_F(AppTest, ASurvivalRunWaitsOutAPhoneCall) {
  Surec p({"--seed", "6", "--ads", "never"});
  p.Sor("click EN");
  p.Sor("click OyunModu");
  p.Sor("click Survival");
  p.Sor("step 5");
  std::string clock = Nesne(p.Sor("tree"), "Zaman")["label"];
  EXPECT_TRUE(p.Sor("suspend")["ok"]);
  p.Sor("step 120");
  json t = p.Sor("tree");
  EXPECT_EQ(Nesne(t, "Zaman")["label"], clock);
  EXPECT_TRUE(Nesne(t, "BittiPanel").is_null()) << "the run is not over";
  EXPECT_TRUE(p.Sor("resume")["ok"]);
  p.Sor("step 1");
  EXPECT_NE(Nesne(p.Sor("tree"), "Zaman")["label"], clock);
  json audio = p.Sor("audio");
  bool music = false;
  for (auto& c : audio["playing"]) music |= c == "muzik";
  EXPECT_TRUE(music) << "the music goes on";
}

}  // namespace
