// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "Bankalar.h"
#include "common/OyunDuzenegi.h"
#include "platform/Image.h"
#include "platform/MemoryStore.h"
#include "quiz/Survival.h"

namespace {

struct SurvivalDuzenegi : OyunDuzenegi {
  explicit SurvivalDuzenegi(std::uint32_t seed = 1) : OyunDuzenegi(seed) {
    DilSecilmisBaslat(2);
    store->Set("altin", 33);
    engine.scenes().Load(scene::kSurvival);
    Adim();
  }
  Survival& s() { return *Bul("SurvivalKontrol")->Get<Survival>(); }
  std::string Dogru() { return std::string(ScEN().DogruCevaplar[std::size_t(s().kacinciSoru)]); }
  std::string Yanlis() { return Dogru() == "A" ? "B" : "A"; }
  void Cevapla(const std::string& h) { Tikla("SoruPanel/" + h); }
  std::string Yazi(const std::string& p) { return Bul(p)->Get<pf::Label>()->text(); }
};

TEST(Survival, StartsAtSixtySecondsWithScoreZero) {
  SurvivalDuzenegi o;
  EXPECT_EQ(o.Yazi("Skor"), "Score=0");
  EXPECT_TRUE(o.s().oyunAktif);
  EXPECT_EQ(o.s().zaman, 60.f);
  o.Adim(1.0);
  EXPECT_EQ(o.Yazi("Zaman"), "59.0");
}

TEST(Survival, ACorrectAnswerAddsAPointThreeSecondsAndTheChime) {
  SurvivalDuzenegi o;
  o.engine.audio().TakePlayed();
  float once = o.s().zaman;
  o.Cevapla(o.Dogru());
  EXPECT_EQ(o.s().skor, 1);
  EXPECT_NEAR(o.s().zaman, once + 3.f - 1.f / 60, 1e-3);
  EXPECT_EQ(o.Yazi("Skor"), "Score=1");
  EXPECT_EQ(o.engine.audio().TakePlayed(), std::vector<std::string>{"dogru"});
  int ilk = o.s().kacinciSoru;
  (void)ilk;
  o.Cevapla("A");  // during the feedback: ignored
  EXPECT_EQ(o.s().kacSoruSorduk, 1);
  o.Adim(0.5);
  EXPECT_TRUE(o.s().oyunAktif) << "the next question, with no panel between";
  EXPECT_EQ(o.Bul("YanlışPanel"), nullptr);
}

TEST(Survival, ACorrectAnswerWithLittleTimeLeftKeepsTheRunGoing) {
  SurvivalDuzenegi o;
  o.s().zaman = 0.2f;
  o.Cevapla(o.Dogru());
  EXPECT_NEAR(o.s().zaman, 3.2f - 1.f / 60, 1e-3);
  o.Adim(0.5);
  EXPECT_FALSE(o.s().bitti());
}

TEST(Survival, AWrongFirstAnswerEndsTheRunAndStopsTheClock) {
  SurvivalDuzenegi o;
  std::string yanlis = o.Yanlis(), dogru = o.Dogru();
  o.Cevapla(yanlis);
  EXPECT_EQ(o.reklamlar.GecisGosterimi(), 1) << "an interstitial at the wrong answer";
  EXPECT_EQ(o.Bul("SoruPanel/" + yanlis)->Get<pf::Image>()->color, colour::kWrong);
  EXPECT_EQ(o.Bul("SoruPanel/" + dogru)->Get<pf::Image>()->color, colour::kIdle);
  o.Adim(0.5);
  ASSERT_NE(o.Bul("YanlışPanel"), nullptr);
  EXPECT_EQ(o.Yazi("YanlışPanel/Kart/Skor"), "Score = (0/200)");
  EXPECT_EQ(o.Bul("SoruPanel"), nullptr);
  std::string saat = o.Yazi("Zaman");
  o.Adim(90);
  EXPECT_EQ(o.Yazi("Zaman"), saat) << "the clock stopped with the run";
  EXPECT_EQ(o.Bul("BittiPanel"), nullptr) << "no finish panel over the wrong panel";
  EXPECT_EQ(o.store->Get("altin"), 33) << "survival earns and stores nothing";
}

// A phone call, or any time the game is put away, is no time of the run's:
// the clock and the next question wait and go on from where they stood.
TEST(Survival, APhoneCallNeitherEndsNorShortensTheRun) {
  SurvivalDuzenegi o;
  o.Adim(10);
  o.Cevapla(o.Dogru());
  const float zaman = o.s().zaman;
  const std::string saat = o.Yazi("Zaman");
  EXPECT_EQ(o.Komut("suspend"), R"({"ok":true})");
  o.Adim(300);
  EXPECT_FALSE(o.s().bitti()) << "five minutes away are more than the clock holds";
  EXPECT_EQ(o.s().zaman, zaman);
  EXPECT_EQ(o.Yazi("Zaman"), saat);
  EXPECT_FALSE(o.s().oyunAktif) << "the next question is still due";
  EXPECT_TRUE(o.backend.paused()) << "and the music holds";
  EXPECT_EQ(o.Komut("resume"), R"({"ok":true})");
  EXPECT_FALSE(o.backend.paused());
  o.Adim(0.5);
  EXPECT_TRUE(o.s().oyunAktif);
  EXPECT_NEAR(o.s().zaman, zaman - 0.5f - 1.f / 60, 0.02f);
}

TEST(Survival, TimeOutShowsTheFinishPanelAndTheClockNeverGoesBelowZero) {
  SurvivalDuzenegi o;
  o.Cevapla(o.Dogru());  // a pending next question when time runs out
  o.s().zaman = 0.3f;
  o.Adim(0.35);
  ASSERT_NE(o.Bul("BittiPanel"), nullptr);
  EXPECT_EQ(o.Yazi("Zaman"), "0.0");
  EXPECT_EQ(o.Yazi("BittiPanel/Kart/Skor"), "Score = (1/200)");
  EXPECT_EQ(o.Bul("SoruPanel"), nullptr);
  o.Adim(5);
  EXPECT_EQ(o.Yazi("Zaman"), "0.0");
  EXPECT_FALSE(o.s().oyunAktif) << "the pending question opened nothing";
  EXPECT_EQ(o.Bul("SoruPanel"), nullptr);
}

TEST(Survival, AfterTheLastOfOneHundredAndSixtyOneAnswersTheFinishPanel) {
  SurvivalDuzenegi o;
  std::set<int> cekilen;
  for (int i = 0; i < 161; ++i) {
    cekilen.insert(o.s().kacinciSoru);
    EXPECT_LT(o.s().kacinciSoru, 162);
    o.s().zaman = 60;
    o.Cevapla(o.Dogru());
    o.Adim(0.5);
  }
  EXPECT_EQ(o.s().skor, 161);
  ASSERT_NE(o.Bul("BittiPanel"), nullptr);
  EXPECT_EQ(o.Yazi("BittiPanel/Kart/Skor"), "Score = (161/200)");
  EXPECT_NE(o.Bul("SoruPanel"), nullptr) << "the question panel stays, its buttons idle";
  EXPECT_FALSE(o.s().oyunAktif);
  EXPECT_LT(cekilen.size(), 161u) << "draws repeat";
}

TEST(Survival, DrawsStayBelowOneHundredAndSixtyTwo) {
  // Whole runs of right answers, the run started anew after each: enough
  // draws that the top index turns up, and never one past it.
  SurvivalDuzenegi o;
  int enBuyuk = 0;
  for (int run = 0; run < 16; ++run) {
    while (!o.s().bitti()) {
      ASSERT_LT(o.s().kacinciSoru, rules::kSurvivalDraws);
      enBuyuk = std::max(enBuyuk, o.s().kacinciSoru);
      o.s().zaman = 60;
      o.Cevapla(o.Dogru());
      o.Adim(0.5);
    }
    o.engine.scenes().Load(scene::kSurvival);
    o.Adim();
  }
  EXPECT_EQ(enBuyuk, 161);
}

}  // namespace
