// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "common/LevelRig.h"

namespace {

// Tries out the skip (SoruGec), the removal of two options (CevapEle), the notice for too little
// gold and the rewarded advert, on a LevelRig opened with a chosen amount of gold. Etkin counts
// the answer buttons that can be tapped: 4 on a fresh question, 2 once CevapEle was used. Taps go
// through the screen, while calls on run() go straight to the quiz logic, so its own guards are
// tested without the buttons. Step moves the clock for panels and the notice.
int Etkin(LevelRig& o) {
  int n = 0;
  for (const char* h : {"A", "B", "C", "D"})
    n += o.Find(std::string("SoruSistem/") + h)->Get<pf::Button>()->interactable;
  return n;
}

TEST(SoruGec, TooLittleGoldShowsTheNoticeAndChangesNothing) {
  // One less than the skip costs.
  LevelRig o(1, 49);
  // Clears earlier sounds, so that only the click of this tap is compared.
  o.engine.audio().TakePlayed();
  o.Tap("SoruGec");
  EXPECT_NE(o.Find("YetersizAltın"), nullptr);
  EXPECT_EQ(o.engine.audio().TakePlayed(), std::vector<std::string>{"tik"});
  EXPECT_EQ(o.run().skor, 0);
  EXPECT_EQ(o.run().kacSoruSorduk, 0);
  EXPECT_EQ(o.store->Get("altin"), 49);
  o.Step(2.0);
  EXPECT_EQ(o.Find("YetersizAltın"), nullptr);
}

TEST(SoruGec, ASkipScoresLikeACorrectAnswerForFortyEightGold) {
  // 50 is the exact price and must be enough; 130 leaves gold over, 82 after the skip.
  for (int altin : {50, 130}) {
    LevelRig o(1, altin);
    std::string dogru = o.Right();
    o.engine.log().Take();
    o.Tap("SoruGec");
    EXPECT_EQ(o.run().skor, 1);
    EXPECT_EQ(o.run().kacSoruSorduk, 1);
    EXPECT_EQ(o.store->Get("altin"), altin - 48);
    // The gold is reported twice, after paying and after the reward: 0 and then 2 when starting
    // with 50.
    EXPECT_EQ(o.services.reports, (std::vector<std::int64_t>{altin - 50, altin - 48}));
    EXPECT_EQ(o.ImageAt("SoruSistem/" + dogru).color, colour::kRight);
    EXPECT_EQ(o.ImageAt("SoruSistem/" + dogru).sprite, nullptr);
    EXPECT_EQ(o.ImageAt("Progress/1").color, colour::kRight);
    // The best score is stored right after the answer, not at the end of the run.
    EXPECT_EQ(o.store->Get("skor1"), 1);
    o.Step(0.5);
    EXPECT_NE(o.Find("DoğruPanel"), nullptr);
  }
}

TEST(SoruGec, ASkipNeverFeedsTheInterstitialPacing) {
  LevelRig o(1, 200);
  for (int i = 0; i < 4; ++i) o.Play(true);
  o.Tap("SoruGec");
  o.Step(0.5);
  o.Tap("SonrakiSoru");
  // Four correct answers and a skip: if the skip counted, the advert would have been shown by now.
  EXPECT_EQ(o.ads.InterstitialShows(), 0);
  o.Play(true);
  EXPECT_EQ(o.ads.InterstitialShows(), 1) << "the fifth correct answer, not the skip";
}

TEST(SoruGec, TheTwentiethAnswerBySkipFinishes) {
  LevelRig o(1, 100);
  // Nineteen wrong answers leave the score at 0, so the single point on the panel is the skip's.
  for (int i = 0; i < 19; ++i) o.Play(false);
  o.Tap("SoruGec");
  o.Step(0.5);
  EXPECT_NE(o.Find("BittiPanel"), nullptr);
  EXPECT_EQ(o.TextAt("BittiPanel/Kart/Skor"), "Score = (1/20)");
}

// Jokers act only on a question the player is looking at.
TEST(Jokers, DoNothingWhileAnAnswerIsShownOrAfterTheLastAnswer) {
  LevelRig o(1, 500);
  o.Answer(o.Right());
  o.engine.audio().TakePlayed();
  auto& sk = o.run();
  sk.SoruGec();
  sk.CevapEle();
  EXPECT_EQ(sk.kacSoruSorduk, 1);
  // 500 and the 2 for the correct answer; neither joker took its price.
  EXPECT_EQ(o.store->Get("altin"), 502);
  EXPECT_EQ(o.Find("YetersizAltın"), nullptr);
  EXPECT_TRUE(o.engine.audio().TakePlayed().empty()) << "not even the click";
  o.Step(0.5);
  sk.SoruGec();  // under the correct panel: the next question is not seen yet
  EXPECT_EQ(sk.kacSoruSorduk, 1);
  o.Tap("SonrakiSoru");
  // Starts at 1 because the first question has been answered above.
  for (int i = 1; i < 20; ++i) o.Play(false);
  ASSERT_NE(o.Find("BittiPanel"), nullptr);
  sk.SoruGec();
  EXPECT_EQ(sk.kacSoruSorduk, 20);
  // No further question was drawn after the last answer.
  EXPECT_EQ(sk.sorulanSorular.size(), 20u);
}

TEST(CevapEle, TwentyFourGoldIsNotEnoughTwentyFiveIs) {
  LevelRig o(1, 24);
  o.Tap("CevapEle");
  EXPECT_NE(o.Find("YetersizAltın"), nullptr);
  EXPECT_EQ(Etkin(o), 4);
  LevelRig p(1, 25);
  p.Tap("CevapEle");
  EXPECT_EQ(p.store->Get("altin"), 0);
  EXPECT_EQ(p.services.reports, std::vector<std::int64_t>{0});
}

TEST(CevapEle, LeavesTheCorrectOptionAndOneWrongOneUntilTheNextQuestion) {
  LevelRig o(1, 100);
  std::string dogru = o.Right();
  // Taken before the joker is used, to compare each label with the option it had.
  auto parcalar = SplitOptions(ScEN().Cevaplar[std::size_t(o.run().kacinciSoru)]);
  o.Tap("CevapEle");
  EXPECT_EQ(Etkin(o), 2);
  int yazili = 0;
  for (int i = 0; i < 4; ++i) {
    std::string b = std::string("SoruSistem/") + "ABCD"[i];
    bool etkin = o.Find(b)->Get<pf::Button>()->interactable;
    std::string yazi = o.TextAt(b + "/Yazi");
    // A removed option loses its text as well as its button.
    EXPECT_EQ(yazi, etkin ? parcalar[std::size_t(i)] : "");
    yazili += !yazi.empty();
  }
  EXPECT_EQ(yazili, 2);
  EXPECT_TRUE(o.Find("SoruSistem/" + dogru)->Get<pf::Button>()->interactable);
  // The joker can't be used twice on the same question.
  EXPECT_FALSE(o.Find("CevapEle")->Get<pf::Button>()->interactable);
  EXPECT_EQ(o.run().kacSoruSorduk, 0) << "no answer counted";

  // Answers and moves on, after which all four options and the joker are back.
  o.Play(true);
  EXPECT_EQ(Etkin(o), 4);
  EXPECT_TRUE(o.Find("CevapEle")->Get<pf::Button>()->interactable);
  for (const char* h : {"A", "B", "C", "D"}) EXPECT_FALSE(o.TextAt(std::string("SoruSistem/") + h + "/Yazi").empty());
}

TEST(CevapEle, ATapOnARemovedOptionIsNoAnswer) {
  LevelRig o(1, 100);
  o.Tap("CevapEle");
  for (const char* h : {"A", "B", "C", "D"})
    if (!o.Find(std::string("SoruSistem/") + h)->Get<pf::Button>()->interactable) {
      o.Answer(h);
      break;
    }
  EXPECT_EQ(o.run().kacSoruSorduk, 0);
  EXPECT_TRUE(o.run().devam);
}

TEST(CevapEle, EachWrongOptionIsKeptAboutAThirdOfTheTime) {
  std::map<std::string, int> kalan;
  const int kDeneme = 600;
  // The fixed seed makes the draws the same on every run.
  LevelRig o(1, 25, 1234);
  for (int i = 0; i < kDeneme; ++i) {
    // Each round spends the 25 gold, so it is put back before the scene is loaded afresh.
    o.store->Set("altin", 25);
    o.engine.scenes().Load(scene::kLevelRun);
    o.Step();
    std::string dogru = o.Right();
    auto sirali = std::string("ABCD");
    o.run().CevapEle();
    int sira = 0;
    for (char h : sirali) {
      if (std::string(1, h) == dogru) continue;
      if (o.Find(std::string("SoruSistem/") + h)->Get<pf::Button>()->interactable) kalan[std::to_string(sira)]++;
      // Counts the wrong options only: if B is right, A, C and D are positions 0, 1 and 2. The
      // result then doesn't depend on which letter was right.
      ++sira;
    }
  }
  ASSERT_EQ(kalan.size(), 3u);
  // About 200 of 600 are expected, with a standard deviation near 11.5; the tolerance of 0.06 is
  // 36 rounds, a little over three of those.
  for (auto& [sira, n] : kalan) EXPECT_NEAR(double(n) / kDeneme, 1.0 / 3, 0.06) << "position " << sira;
}

TEST(YetersizAltin, TwoRefusedPressesOneAndAHalfSecondsApartHideAtTheFirstDeadline) {
  LevelRig o(1, 0);
  o.Tap("SoruGec");
  o.Step(1.5);
  o.Tap("CevapEle");
  // Two frames short of 2 s after the first press. The second press must not extend the notice, or
  // it would still be there after the next step.
  o.Step(0.5 - 2.0 / 60);
  EXPECT_NE(o.Find("YetersizAltın"), nullptr);
  o.Step(2.0 / 60);
  EXPECT_EQ(o.Find("YetersizAltın"), nullptr) << "gone 2 s after the first press";
}

TEST(OdulluReklam, OGrantsTwentyGAsksAndAnythingElseDoesNothing) {
  LevelRig o(1, 7);
  o.run().OdulluReklam(RewardedAdvert::Grant);
  EXPECT_EQ(o.store->Get("altin"), 27);
  EXPECT_EQ(o.TextAt("Altin"), "27");
  o.run().OdulluReklam(static_cast<RewardedAdvert>(7));  // no such request
  EXPECT_EQ(o.store->Get("altin"), 27);
  // With no advert ready, a request to show one must not reach the advert at all.
  for (auto& r : o.ads.rewarded) r->ready = false;
  o.run().OdulluReklam(RewardedAdvert::Show);
  EXPECT_EQ(o.ads.rewarded.at(0)->shows, 0);
  // Gold from the advert's reward is not reported, unlike gold spent on a joker.
  EXPECT_TRUE(o.services.reports.empty());
}

}  // namespace
