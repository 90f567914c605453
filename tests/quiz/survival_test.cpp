// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "Bankalar.h"
#include "common/GameRig.h"
#include "platform/Image.h"
#include "platform/MemoryStore.h"
#include "quiz/Survival.h"

namespace {

// Opens the survival scene in English with 33 gold and drives it by taps and stepped time. A right
// answer adds a point and three seconds, then the next question comes after half a second without
// a panel; a wrong one, an empty clock or the 161st answer ends the run. Tests write the clock
// field directly to bring on or hold off the time-out. Right and Wrong read the current question,
// so they must be called before the tap they are meant for.
struct SurvivalRig : GameRig {
  explicit SurvivalRig(std::uint32_t seed = 1) : GameRig(seed) {
    StartWithLanguage(2);
    store->Set("altin", 33);
    engine.scenes().Load(scene::kSurvival);
    Step();
  }
  // Looked up at each call, so it still finds the controller after a test has loaded the scene
  // again.
  Survival& s() { return *Find("SurvivalKontrol")->Get<Survival>(); }
  std::string Right() { return std::string(ScEN().DogruCevaplar[std::size_t(s().kacinciSoru)]); }
  std::string Wrong() { return Right() == "A" ? "B" : "A"; }
  void Answer(const std::string& h) { Tap("SoruPanel/" + h); }
  std::string TextAt(const std::string& p) { return Find(p)->Get<pf::Label>()->text(); }
};

TEST(Survival, StartsAtSixtySecondsWithScoreZero) {
  SurvivalRig o;
  EXPECT_EQ(o.TextAt("Skor"), "Score=0");
  EXPECT_TRUE(o.s().oyunAktif);
  // The step that opened the scene must cost no time, so the clock is compared exactly.
  EXPECT_EQ(o.s().zaman, 60.f);
  o.Step(1.0);
  EXPECT_EQ(o.TextAt("Zaman"), "59.0");
}

TEST(Survival, ACorrectAnswerAddsAPointThreeSecondsAndTheChime) {
  SurvivalRig o;
  // Empties the list of played sounds, so that only those of the answer are compared below.
  o.engine.audio().TakePlayed();
  float once = o.s().zaman;
  o.Answer(o.Right());
  EXPECT_EQ(o.s().skor, 1);
  // The tap itself takes one frame of a sixtieth of a second: 60 + 3 - 0.017 is about 62.98.
  EXPECT_NEAR(o.s().zaman, once + 3.f - 1.f / 60, 1e-3);
  EXPECT_EQ(o.TextAt("Skor"), "Score=1");
  EXPECT_EQ(o.engine.audio().TakePlayed(), std::vector<std::string>{"dogru"});
  int ilk = o.s().kacinciSoru;
  (void)ilk;
  o.Answer("A");  // during the feedback: ignored
  // The count stays at 1 whichever letter was right, because a tap during the feedback is not an
  // answer.
  EXPECT_EQ(o.s().kacSoruSorduk, 1);
  o.Step(0.5);
  EXPECT_TRUE(o.s().oyunAktif) << "the next question, with no panel between";
  EXPECT_EQ(o.Find("YanlışPanel"), nullptr);
}

TEST(Survival, ACorrectAnswerWithLittleTimeLeftKeepsTheRunGoing) {
  SurvivalRig o;
  o.s().zaman = 0.2f;
  o.Answer(o.Right());
  // 0.2 + 3 - 0.017 is about 3.18. Without the added time the clock would run out during the half
  // second of feedback that follows.
  EXPECT_NEAR(o.s().zaman, 3.2f - 1.f / 60, 1e-3);
  o.Step(0.5);
  EXPECT_FALSE(o.s().bitti());
}

TEST(Survival, AWrongFirstAnswerEndsTheRunAndStopsTheClock) {
  SurvivalRig o;
  // Both are read first, while the question is still open.
  std::string yanlis = o.Wrong(), dogru = o.Right();
  o.Answer(yanlis);
  EXPECT_EQ(o.ads.InterstitialShows(), 1) << "an interstitial at the wrong answer";
  EXPECT_EQ(o.Find("SoruPanel/" + yanlis)->Get<pf::Image>()->color, colour::kWrong);
  EXPECT_EQ(o.Find("SoruPanel/" + dogru)->Get<pf::Image>()->color, colour::kIdle);
  o.Step(0.5);
  ASSERT_NE(o.Find("YanlışPanel"), nullptr);
  EXPECT_EQ(o.TextAt("YanlışPanel/Kart/Skor"), "Score = (0/200)");
  EXPECT_EQ(o.Find("SoruPanel"), nullptr);
  std::string saat = o.TextAt("Zaman");
  // Longer than the 60 seconds a run starts with, so a clock still running would have reached zero
  // and brought the finish panel.
  o.Step(90);
  EXPECT_EQ(o.TextAt("Zaman"), saat) << "the clock stopped with the run";
  EXPECT_EQ(o.Find("BittiPanel"), nullptr) << "no finish panel over the wrong panel";
  EXPECT_EQ(o.store->Get("altin"), 33) << "survival earns and stores nothing";
}

// A phone call, or any time the game is put away, is no time of the run's:
// the clock and the next question wait and go on from where they stood.
TEST(Survival, APhoneCallNeitherEndsNorShortensTheRun) {
  SurvivalRig o;
  o.Step(10);
  o.Answer(o.Right());
  // Taken after the tap, so it already holds the three added seconds and the frame of the tap.
  const float zaman = o.s().zaman;
  const std::string saat = o.TextAt("Zaman");
  EXPECT_EQ(o.Command("suspend"), R"({"ok":true})");
  o.Step(300);
  EXPECT_FALSE(o.s().bitti()) << "five minutes away are more than the clock holds";
  EXPECT_EQ(o.s().zaman, zaman);
  EXPECT_EQ(o.TextAt("Zaman"), saat);
  // The half second of feedback is frozen along with the clock: 300 seconds away must not open the
  // next question.
  EXPECT_FALSE(o.s().oyunAktif) << "the next question is still due";
  EXPECT_TRUE(o.backend.paused()) << "and the music holds";
  EXPECT_EQ(o.Command("resume"), R"({"ok":true})");
  EXPECT_FALSE(o.backend.paused());
  o.Step(0.5);
  EXPECT_TRUE(o.s().oyunAktif);
  // Only the half second after the resume and a frame are taken off; the tolerance of 0.02 is just
  // over one frame of 0.0167.
  EXPECT_NEAR(o.s().zaman, zaman - 0.5f - 1.f / 60, 0.02f);
}

TEST(Survival, TimeOutShowsTheFinishPanelAndTheClockNeverGoesBelowZero) {
  SurvivalRig o;
  o.Answer(o.Right());  // a pending next question when time runs out
  // Set after the answer so that the added seconds do not count. The clock then ends at 0.3 while
  // the next question is due only at 0.5.
  o.s().zaman = 0.3f;
  o.Step(0.35);
  ASSERT_NE(o.Find("BittiPanel"), nullptr);
  EXPECT_EQ(o.TextAt("Zaman"), "0.0");
  EXPECT_EQ(o.TextAt("BittiPanel/Kart/Skor"), "Score = (1/200)");
  EXPECT_EQ(o.Find("SoruPanel"), nullptr);
  // Goes well past the moment when the pending question would have opened.
  o.Step(5);
  EXPECT_EQ(o.TextAt("Zaman"), "0.0");
  EXPECT_FALSE(o.s().oyunAktif) << "the pending question opened nothing";
  EXPECT_EQ(o.Find("SoruPanel"), nullptr);
}

TEST(Survival, AfterTheLastOfOneHundredAndSixtyOneAnswersTheFinishPanel) {
  SurvivalRig o;
  std::set<int> cekilen;
  for (int i = 0; i < 161; ++i) {
    cekilen.insert(o.s().kacinciSoru);
    EXPECT_LT(o.s().kacinciSoru, 162);
    // Put back to 60 for each question so that the clock has no part in how the run ends.
    o.s().zaman = 60;
    o.Answer(o.Right());
    o.Step(0.5);
  }
  EXPECT_EQ(o.s().skor, 161);
  ASSERT_NE(o.Find("BittiPanel"), nullptr);
  EXPECT_EQ(o.TextAt("BittiPanel/Kart/Skor"), "Score = (161/200)");
  EXPECT_NE(o.Find("SoruPanel"), nullptr) << "the question panel stays, its buttons idle";
  EXPECT_FALSE(o.s().oyunAktif);
  // There are 162 possible indexes, so 161 draws could all differ; a smaller set shows that an
  // index may come up again within a run.
  EXPECT_LT(cekilen.size(), 161u) << "draws repeat";
}

TEST(Survival, DrawsStayBelowOneHundredAndSixtyTwo) {
  // Whole runs of right answers, the run started anew after each: enough
  // draws that the top index turns up, and never one past it.
  SurvivalRig o;
  int enBuyuk = 0;
  // Sixteen runs of 161 answers make 2576 draws over 162 indexes, about 16 for each on average.
  for (int run = 0; run < 16; ++run) {
    while (!o.s().bitti()) {
      // An assertion that stops the test, since an index out of range would make the next lookup
      // of the right answer meaningless.
      ASSERT_LT(o.s().kacinciSoru, rules::kSurvivalDraws);
      enBuyuk = std::max(enBuyuk, o.s().kacinciSoru);
      o.s().zaman = 60;
      o.Answer(o.Right());
      o.Step(0.5);
    }
    // A finished run takes no more answers, so the scene is loaded again to get a new controller
    // and a full clock.
    o.engine.scenes().Load(scene::kSurvival);
    o.Step();
  }
  EXPECT_EQ(enBuyuk, 161);
}

}  // namespace
