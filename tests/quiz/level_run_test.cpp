// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "common/LevelDuzenegi.h"

namespace {

TEST(LevelRun, TwentyDistinctQuestionsFromTheLevelThenTheFinishPanel) {
  for (int level : {1, 8}) {
    LevelDuzenegi o(level);
    std::set<int> gorulen;
    for (int i = 0; i < 20; ++i) {
      int indeks = o.sk().kacinciSoru;
      EXPECT_GE(indeks, 21 * (level - 1));
      EXPECT_LT(indeks, 21 * (level - 1) + 20) << "the 21st index of a range is never shown";
      EXPECT_TRUE(gorulen.insert(indeks).second);
      EXPECT_EQ(o.Yazi("SoruSistem/Soru"), ScEN().Sorular[std::size_t(indeks)]);
      o.Oyna(true);
    }
    EXPECT_EQ(o.sk().sorulanSorular.size(), 20u) << "no draw after the 20th answer";
    EXPECT_NE(o.Bul("BittiPanel"), nullptr);
    EXPECT_EQ(o.Bul("DoğruPanel"), nullptr);
    EXPECT_EQ(o.Bul("SoruSistem"), nullptr);
    EXPECT_EQ(o.Yazi("BittiPanel/Kart/Skor"), "Score = (20/20)");
    EXPECT_EQ(o.store->Get("altin"), 40);
    EXPECT_EQ(o.store->Get("skor" + std::to_string(level)), 20);
  }
}

TEST(LevelRun, WhenAPanelOpensTheNextQuestionIsAlreadyUnderIt) {
  LevelDuzenegi o;
  o.Cevapla(o.Yanlis());
  EXPECT_EQ(o.Bul("YanlısPanel"), nullptr);
  o.Adim(0.5);
  ASSERT_NE(o.Bul("YanlısPanel"), nullptr);
  EXPECT_EQ(o.Yazi("YanlısPanel/Kart/Skor"), "Score = (0/20)");
  auto& sk = o.sk();
  EXPECT_EQ(sk.sorulanSorular.size(), 2u);
  EXPECT_TRUE(sk.devam);
  o.Tikla("SonrakiSoru");
  EXPECT_EQ(o.Yazi("SoruSistem/Soru"), ScEN().Sorular[std::size_t(sk.kacinciSoru)]);
  auto parcalar = SplitOptions(ScEN().Cevaplar[std::size_t(sk.kacinciSoru)]);
  for (int i = 0; i < 4; ++i) {
    std::string b = std::string("SoruSistem/") + "ABCD"[i];
    EXPECT_EQ(o.Yazi(b + "/Yazi"), parcalar[std::size_t(i)]);
    EXPECT_EQ(o.Resim(b).sprite, &o.varliklar.answerButton) << "idle again";
    EXPECT_EQ(o.Resim(b).color, colour::kIdle);
  }
}

TEST(LevelRun, APanelDueWhileTheGameIsNotSeenOpensOnceItIsSeenAgain) {
  LevelDuzenegi o;
  o.Cevapla(o.Dogru());
  o.Adim(0.25);
  o.Komut("suspend");
  o.Adim(30);
  EXPECT_EQ(o.Bul("DoğruPanel"), nullptr);
  o.Komut("resume");
  o.Adim(0.2);
  EXPECT_EQ(o.Bul("DoğruPanel"), nullptr) << "a quarter of a second was still to go";
  o.Adim(0.1);
  EXPECT_NE(o.Bul("DoğruPanel"), nullptr);
}

TEST(LevelRun, TapsWhileAnAnswerIsShownChangeNothing) {
  LevelDuzenegi o(1, 10);
  std::string dogru = o.Dogru();
  o.Cevapla(dogru);
  pf::Color renk = o.Resim("SoruSistem/" + dogru).color;
  for (const char* h : {"A", "B", "C", "D"}) o.Cevapla(h);
  EXPECT_EQ(o.sk().kacSoruSorduk, 1);
  EXPECT_EQ(o.sk().skor, 1);
  EXPECT_EQ(o.store->Get("altin"), 12);
  EXPECT_EQ(o.Resim("SoruSistem/" + dogru).color, renk);
}

TEST(LevelRun, AWrongAnswerColoursOnlyThePressedButtonAndTheCell) {
  LevelDuzenegi o;
  std::string dogru = o.Dogru(), yanlis = o.Yanlis();
  o.Cevapla(yanlis);
  EXPECT_EQ(o.Resim("SoruSistem/" + yanlis).color, colour::kWrong);
  EXPECT_EQ(o.Resim("SoruSistem/" + yanlis).sprite, nullptr);
  EXPECT_EQ(o.Resim("SoruSistem/" + dogru).color, colour::kIdle) << "the correct option is not revealed";
  EXPECT_EQ(o.Resim("SoruSistem/" + dogru).sprite, &o.varliklar.answerButton);
  EXPECT_EQ(o.Resim("Progress/1").color, colour::kWrong);
  EXPECT_EQ(o.Bul("Progress/0")->Get<pf::Image>(), nullptr) << "child 0 only anchors the strip";
  EXPECT_TRUE(o.engine.log().Take().empty()) << "no 'renk' line for a wrong answer";
  EXPECT_EQ(o.store->Get("altin"), 0);
}

TEST(LevelRun, TheDebugLogTellsTheLanguageTheDrawsAndTheColours) {
  OyunDuzenegi o;
  o.store->Set("level", 2);
  o.DilSecilmisBaslat(4);
  o.engine.log().Take();
  o.engine.scenes().Load(scene::kLevelRun);
  o.Adim();
  auto& sk = *o.Bul("SoruKontrol")->Get<SoruKontrol>();
  std::string ilk = std::to_string(sk.kacinciSoru);
  o.Tikla(std::string("SoruSistem/") + std::string(ScFR().DogruCevaplar[std::size_t(sk.kacinciSoru)]));
  o.Adim(0.5);
  EXPECT_EQ(o.engine.log().Take(), (std::vector<std::string>{"yüklenen dil 4", ilk + " bu sayı eklendi", "renk",
                                                             std::to_string(sk.kacinciSoru) + " bu sayı eklendi"}));
}

// Correct (d) and wrong (y) answers and the interstitial calls they bring.
TEST(LevelRun, InterstitialsAtEveryFifthCorrectAndEverySecondWrongAnswer) {
  LevelDuzenegi o;
  const std::string seri = "ddyddyddddyddddyddd";  // 15 correct, 4 wrong
  std::vector<int> gosterimler;
  for (char c : seri) {
    o.Oyna(c == 'd');
    gosterimler.push_back(o.reklamlar.GecisGosterimi());
  }
  // Shows at the 2nd wrong (answer 6), 5th correct (7), 10th correct (13),
  // 4th wrong (16) and 15th correct (19); the 3rd wrong (11) only counts.
  std::vector<int> beklenen = {0, 0, 0, 0, 0, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5};
  EXPECT_EQ(gosterimler, beklenen);
}

TEST(LevelRun, AnAdvertThatIsNotReadyIsSkippedAndTheCounterStillResets) {
  LevelDuzenegi o;
  for (auto& g : o.reklamlar.gecisler) g->hazir = false;
  o.Oyna(false);
  o.Oyna(false);
  EXPECT_EQ(o.reklamlar.GecisGosterimi(), 0);
  EXPECT_EQ(o.sk().yanlisCevapSayisi, 0);
  EXPECT_NE(o.Bul("SoruSistem"), nullptr) << "the run goes on";
}

TEST(LevelRun, BestScoreIsStoredTheMomentItIsBeatenAndUnlocksAtTen) {
  LevelDuzenegi o(2);
  o.store->Set("skor2", 12);
  for (int i = 0; i < 12; ++i) o.Oyna(true);
  EXPECT_EQ(o.store->Get("skor2"), 12);
  EXPECT_EQ(o.store->Get("acikLeveller"), 0) << "nothing written while the best is not beaten";
  o.Oyna(true);
  EXPECT_EQ(o.store->Get("skor2"), 13);
  EXPECT_EQ(o.store->Get("acikLeveller"), 3);
}

TEST(LevelRun, UnlockRuleTable) {
  struct Durum {
    std::vector<int> skorlar;  // skor1.. before the run's point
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
    LevelDuzenegi o(d.level);
    for (std::size_t i = 0; i < d.skorlar.size(); ++i) o.store->Set("skor" + std::to_string(i + 1), d.skorlar[i]);
    int hedef = o.store->Get("skor" + std::to_string(d.level));
    for (int i = 0; i <= hedef; ++i) o.Oyna(true);
    EXPECT_EQ(o.store->Get("acikLeveller"), d.beklenenAcik) << "level " << d.level;
  }
}

TEST(LevelRun, GoldIsStoredShownAndReportedInOrder) {
  LevelDuzenegi o(1, 60);
  o.Oyna(true);
  o.Oyna(false);
  o.Oyna(true);
  EXPECT_EQ(o.store->Get("altin"), 64);
  EXPECT_EQ(o.Yazi("Altin"), "64");
  EXPECT_EQ(o.servisler.raporlar, (std::vector<std::int64_t>{62, 64}));
  EXPECT_EQ(o.servisler.raporTablolari.at(0), ayar::kLeaderboardId);
  auto log = o.engine.log().Take();
  EXPECT_EQ(std::count(log.begin(), log.end(), "Update Score Success"), 2);
}

TEST(LevelRun, NoReportWhileNotSignedInAndAFailedReportIsOnlyLogged) {
  LevelDuzenegi o(1, 0);
  o.servisler.girisYapildi = false;
  o.Oyna(true);
  EXPECT_TRUE(o.servisler.raporlar.empty());
  EXPECT_EQ(o.store->Get("altin"), 2);
  o.servisler.girisYapildi = true;
  o.servisler.raporBasarili = false;
  o.engine.log().Take();
  o.Oyna(true);
  EXPECT_EQ(o.servisler.raporlar, std::vector<std::int64_t>{4});
  auto log = o.engine.log().Take();
  EXPECT_NE(std::find(log.begin(), log.end(), "Update Score Fail"), log.end());
}

TEST(LevelRun, WithoutALanguageOrALevelThePlayerIsSentToChooseOne) {
  const struct { int dil, level, sahne; } durumlar[] = {{0, 1, 5}, {7, 1, 5}, {2, 0, 2}, {2, 9, 2}};
  for (auto& d : durumlar) {
    OyunDuzenegi o;
    o.store->Set("dil", d.dil);
    o.store->Set("level", d.level);
    o.RegisterScenes();
    o.engine.scenes().Load(scene::kLevelRun);
    o.Adim();
    o.Adim();
    EXPECT_EQ(o.Sahne(), d.sahne) << d.dil << "/" << d.level;
  }
}

}  // namespace
