// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "common/LevelRig.h"

namespace {

// Plays the level run by taps and stepped time, then checks the run's fields, the stored values,
// the panels, the adverts shown and the log. An answer works in two stages: the tap colours the
// button and counts at once, and half a second later the next question is drawn and a panel opens
// over it. Play carries a question through to the next one, while Answer stops after the tap so
// that a test can look in between. Right and Wrong depend on the current question, so they are
// read before answering. Gold, best scores and unlocked levels are checked in the store, which
// tests also fill beforehand.
TEST(LevelRun, TwentyDistinctQuestionsFromTheLevelThenTheFinishPanel) {
  for (int level : {1, 8}) {
    LevelRig o(level);
    std::set<int> gorulen;
    for (int i = 0; i < 20; ++i) {
      // Read before Play, which moves the run on to its next draw.
      int indeks = o.run().kacinciSoru;
      EXPECT_GE(indeks, 21 * (level - 1));
      // For level 8 the range starts at 147, so 147 to 166 are accepted and 167 fails.
      EXPECT_LT(indeks, 21 * (level - 1) + 20) << "the 21st index of a range is never shown";
      EXPECT_TRUE(gorulen.insert(indeks).second);
      EXPECT_EQ(o.TextAt("SoruSistem/Soru"), ScEN().Sorular[std::size_t(indeks)]);
      o.Play(true);
    }
    // The first question is drawn before any answer, so 19 answers already make 20 draws; one more
    // after the last answer would give 21.
    EXPECT_EQ(o.run().sorulanSorular.size(), 20u) << "no draw after the 20th answer";
    EXPECT_NE(o.Find("BittiPanel"), nullptr);
    EXPECT_EQ(o.Find("DoğruPanel"), nullptr);
    EXPECT_EQ(o.Find("SoruSistem"), nullptr);
    EXPECT_EQ(o.TextAt("BittiPanel/Kart/Skor"), "Score = (20/20)");
    // Two gold for each of the 20 right answers.
    EXPECT_EQ(o.store->Get("altin"), 40);
    EXPECT_EQ(o.store->Get("skor" + std::to_string(level)), 20);
  }
}

TEST(LevelRun, WhenAPanelOpensTheNextQuestionIsAlreadyUnderIt) {
  LevelRig o;
  o.Answer(o.Wrong());
  EXPECT_EQ(o.Find("YanlısPanel"), nullptr);
  // The panel is due half a second after the tap, which is why it was still absent just above.
  o.Step(0.5);
  ASSERT_NE(o.Find("YanlısPanel"), nullptr);
  EXPECT_EQ(o.TextAt("YanlısPanel/Kart/Skor"), "Score = (0/20)");
  auto& sk = o.run();
  // The answered question and the one drawn before the panel opened.
  EXPECT_EQ(sk.sorulanSorular.size(), 2u);
  EXPECT_TRUE(sk.devam);
  o.Tap("SonrakiSoru");
  // The index is read after the tap: closing the panel must show the question already drawn, with
  // its text, options and button looks all belonging to it.
  EXPECT_EQ(o.TextAt("SoruSistem/Soru"), ScEN().Sorular[std::size_t(sk.kacinciSoru)]);
  auto parcalar = SplitOptions(ScEN().Cevaplar[std::size_t(sk.kacinciSoru)]);
  for (int i = 0; i < 4; ++i) {
    std::string b = std::string("SoruSistem/") + "ABCD"[i];
    EXPECT_EQ(o.TextAt(b + "/Yazi"), parcalar[std::size_t(i)]);
    EXPECT_EQ(o.ImageAt(b).sprite, &o.assets.answerButton) << "idle again";
    EXPECT_EQ(o.ImageAt(b).color, colour::kIdle);
  }
}

TEST(LevelRun, APanelDueWhileTheGameIsNotSeenOpensOnceItIsSeenAgain) {
  LevelRig o;
  o.Answer(o.Right());
  // Half of the delay is used up before the suspend. The 30 seconds away must not count, so 0.2
  // more makes 0.45 and no panel, and another 0.1 makes 0.55 and the panel is there.
  o.Step(0.25);
  o.Command("suspend");
  o.Step(30);
  EXPECT_EQ(o.Find("DoğruPanel"), nullptr);
  o.Command("resume");
  o.Step(0.2);
  EXPECT_EQ(o.Find("DoğruPanel"), nullptr) << "a quarter of a second was still to go";
  o.Step(0.1);
  EXPECT_NE(o.Find("DoğruPanel"), nullptr);
}

TEST(LevelRun, TapsWhileAnAnswerIsShownChangeNothing) {
  LevelRig o(1, 10);
  std::string dogru = o.Right();
  o.Answer(dogru);
  pf::Color renk = o.ImageAt("SoruSistem/" + dogru).color;
  // The four taps include the right button again, so a second count of the same answer would show
  // as well as a wrong one.
  for (const char* h : {"A", "B", "C", "D"}) o.Answer(h);
  EXPECT_EQ(o.run().kacSoruSorduk, 1);
  EXPECT_EQ(o.run().skor, 1);
  // Ten gold to begin with and two for the single answer that counts.
  EXPECT_EQ(o.store->Get("altin"), 12);
  EXPECT_EQ(o.ImageAt("SoruSistem/" + dogru).color, renk);
}

TEST(LevelRun, AWrongAnswerColoursOnlyThePressedButtonAndTheCell) {
  LevelRig o;
  // Both letters are taken before the tap, while the question they belong to is surely the current
  // one.
  std::string dogru = o.Right(), yanlis = o.Wrong();
  o.Answer(yanlis);
  EXPECT_EQ(o.ImageAt("SoruSistem/" + yanlis).color, colour::kWrong);
  EXPECT_EQ(o.ImageAt("SoruSistem/" + yanlis).sprite, nullptr);
  EXPECT_EQ(o.ImageAt("SoruSistem/" + dogru).color, colour::kIdle) << "the correct option is not revealed";
  EXPECT_EQ(o.ImageAt("SoruSistem/" + dogru).sprite, &o.assets.answerButton);
  // Cells are numbered from 1, so the first question colours child 1.
  EXPECT_EQ(o.ImageAt("Progress/1").color, colour::kWrong);
  EXPECT_EQ(o.Find("Progress/0")->Get<pf::Image>(), nullptr) << "child 0 only anchors the strip";
  EXPECT_TRUE(o.engine.log().Take().empty()) << "no 'renk' line for a wrong answer";
  EXPECT_EQ(o.store->Get("altin"), 0);
}

TEST(LevelRun, TheDebugLogTellsTheLanguageTheDrawsAndTheColours) {
  // The plain rig is used because this test needs language 4 and must see the lines written while
  // the level scene loads.
  GameRig o;
  o.store->Set("level", 2);
  o.StartWithLanguage(4);
  // Drops the lines of the start-up, so that the expected list begins with the scene load.
  o.engine.log().Take();
  o.engine.scenes().Load(scene::kLevelRun);
  o.Step();
  auto& sk = *o.Find("SoruKontrol")->Get<SoruKontrol>();
  // Kept as text before the tap, because the field holds the second draw by the time the log is
  // compared.
  std::string ilk = std::to_string(sk.kacinciSoru);
  o.Tap(std::string("SoruSistem/") + std::string(ScFR().DogruCevaplar[std::size_t(sk.kacinciSoru)]));
  o.Step(0.5);
  EXPECT_EQ(o.engine.log().Take(), (std::vector<std::string>{"yüklenen dil 4", ilk + " bu sayı eklendi", "renk",
                                                             std::to_string(sk.kacinciSoru) + " bu sayı eklendi"}));
}

// Correct (d) and wrong (y) answers and the interstitial calls they bring.
TEST(LevelRun, InterstitialsAtEveryFifthCorrectAndEverySecondWrongAnswer) {
  LevelRig o;
  const std::string seri = "ddyddyddddyddddyddd";  // 15 correct, 4 wrong
  std::vector<int> gosterimler;
  for (char c : seri) {
    o.Play(c == 'd');
    // A running total after each answer, so the place where it rises tells which answer brought
    // the advert.
    gosterimler.push_back(o.ads.InterstitialShows());
  }
  // Shows at the 2nd wrong (answer 6), 5th correct (7), 10th correct (13),
  // 4th wrong (16) and 15th correct (19); the 3rd wrong (11) only counts.
  std::vector<int> beklenen = {0, 0, 0, 0, 0, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5};
  EXPECT_EQ(gosterimler, beklenen);
}

TEST(LevelRun, AnAdvertThatIsNotReadyIsSkippedAndTheCounterStillResets) {
  LevelRig o;
  for (auto& g : o.ads.interstitials) g->ready = false;
  o.Play(false);
  // The second wrong answer is the one that makes an advert due; the counter must return to 0 even
  // though none could be shown.
  o.Play(false);
  EXPECT_EQ(o.ads.InterstitialShows(), 0);
  EXPECT_EQ(o.run().yanlisCevapSayisi, 0);
  EXPECT_NE(o.Find("SoruSistem"), nullptr) << "the run goes on";
}

TEST(LevelRun, BestScoreIsStoredTheMomentItIsBeatenAndUnlocksAtTen) {
  LevelRig o(2);
  o.store->Set("skor2", 12);
  // Twelve right answers only equal the stored 12. Level 3 stays locked although 12 is above ten,
  // because the unlock is worked out when a new best is written, which the 13th answer brings
  // about.
  for (int i = 0; i < 12; ++i) o.Play(true);
  EXPECT_EQ(o.store->Get("skor2"), 12);
  EXPECT_EQ(o.store->Get("acikLeveller"), 0) << "nothing written while the best is not beaten";
  o.Play(true);
  EXPECT_EQ(o.store->Get("skor2"), 13);
  EXPECT_EQ(o.store->Get("acikLeveller"), 3);
}

TEST(LevelRun, UnlockRuleTable) {
  struct Durum {
    std::vector<int> skorlar;  // skor1.. before the run's point
    // The level played, and the value expected in acikLeveller after the best score has been
    // beaten by one point.
    int level, beklenenAcik;
  };
  const Durum durumlar[] = {
      {{8}, 1, 0},                        // 9 unlocks nothing
      {{9}, 1, 2},                        // reaching 10 unlocks level 2 at once
      {{15, 9}, 2, 3},                    // 15 and 10: 2 then 3, 3 remains
      {{0, 0, 12}, 1, 4},                 // each level on its own score
      {{0, 0, 0, 0, 0, 0, 0, 14}, 8, 0},  // level 8 unlocks nothing
  };
  for (auto& d : durumlar) {
    LevelRig o(d.level);
    // Scores of other levels are stored too, since the rule looks at them all: a 12 for level 3
    // opens level 4 even when level 1 is played.
    for (std::size_t i = 0; i < d.skorlar.size(); ++i) o.store->Set("skor" + std::to_string(i + 1), d.skorlar[i]);
    // Read once before the loop, because the stored best rises as soon as it is beaten and would
    // keep moving the end of the loop.
    int hedef = o.store->Get("skor" + std::to_string(d.level));
    // One answer more than the old best. With 9 stored, ten right answers make the score 10 and
    // unlock level 2; the longest row needs 15, within the 20 of a run.
    for (int i = 0; i <= hedef; ++i) o.Play(true);
    EXPECT_EQ(o.store->Get("acikLeveller"), d.beklenenAcik) << "level " << d.level;
  }
}

TEST(LevelRun, GoldIsStoredShownAndReportedInOrder) {
  LevelRig o(1, 60);
  o.Play(true);
  o.Play(false);
  o.Play(true);
  EXPECT_EQ(o.store->Get("altin"), 64);
  EXPECT_EQ(o.TextAt("Altin"), "64");
  // Each report carries the new total, not the gain: 60 becomes 62, the wrong answer reports
  // nothing, and the next right one gives 64.
  EXPECT_EQ(o.services.reports, (std::vector<std::int64_t>{62, 64}));
  EXPECT_EQ(o.services.reportBoards.at(0), ayar::kLeaderboardId);
  auto log = o.engine.log().Take();
  EXPECT_EQ(std::count(log.begin(), log.end(), "Update Score Success"), 2);
}

TEST(LevelRun, NoReportWhileNotSignedInAndAFailedReportIsOnlyLogged) {
  LevelRig o(1, 0);
  o.services.signedIn = false;
  o.Play(true);
  EXPECT_TRUE(o.services.reports.empty());
  // Gold is stored whether or not it can be reported.
  EXPECT_EQ(o.store->Get("altin"), 2);
  o.services.signedIn = true;
  o.services.reportsSucceed = false;
  o.engine.log().Take();
  o.Play(true);
  // The report sends the total of 4, so it includes the two gold earned while signed out.
  EXPECT_EQ(o.services.reports, std::vector<std::int64_t>{4});
  auto log = o.engine.log().Take();
  EXPECT_NE(std::find(log.begin(), log.end(), "Update Score Fail"), log.end());
}

TEST(LevelRun, WithoutALanguageOrALevelThePlayerIsSentToChooseOne) {
  // A language outside 1 to 4 leads to scene 5, and a level outside 1 to 8 leads to scene 2. Each
  // row has just one of the two wrong.
  const struct { int dil, level, sahne; } durumlar[] = {{0, 1, 5}, {7, 1, 5}, {2, 0, 2}, {2, 9, 2}};
  for (auto& d : durumlar) {
    GameRig o;
    o.store->Set("dil", d.dil);
    o.store->Set("level", d.level);
    o.RegisterScenes();
    o.engine.scenes().Load(scene::kLevelRun);
    o.Step();
    // Being sent on is a second scene change, so it gets a step of its own after the one that
    // opens the level run.
    o.Step();
    EXPECT_EQ(o.Scene(), d.sahne) << d.dil << "/" << d.level;
  }
}

}  // namespace
