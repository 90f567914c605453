// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "common/LevelDuzenegi.h"

namespace {

int Etkin(LevelDuzenegi& o) {
  int n = 0;
  for (const char* h : {"A", "B", "C", "D"})
    n += o.Bul(std::string("SoruSistem/") + h)->Get<pf::Button>()->interactable;
  return n;
}

TEST(SoruGec, TooLittleGoldShowsTheNoticeAndChangesNothing) {
  LevelDuzenegi o(1, 49);
  o.engine.audio().TakePlayed();
  o.Tikla("SoruGec");
  EXPECT_NE(o.Bul("YetersizAltın"), nullptr);
  EXPECT_EQ(o.engine.audio().TakePlayed(), std::vector<std::string>{"tik"});
  EXPECT_EQ(o.sk().skor, 0);
  EXPECT_EQ(o.sk().kacSoruSorduk, 0);
  EXPECT_EQ(o.store->Get("altin"), 49);
  o.Adim(2.0);
  EXPECT_EQ(o.Bul("YetersizAltın"), nullptr);
}

TEST(SoruGec, ASkipScoresLikeACorrectAnswerForFortyEightGold) {
  for (int altin : {50, 130}) {
    LevelDuzenegi o(1, altin);
    std::string dogru = o.Dogru();
    o.engine.log().Take();
    o.Tikla("SoruGec");
    EXPECT_EQ(o.sk().skor, 1);
    EXPECT_EQ(o.sk().kacSoruSorduk, 1);
    EXPECT_EQ(o.store->Get("altin"), altin - 48);
    EXPECT_EQ(o.servisler.raporlar, (std::vector<std::int64_t>{altin - 50, altin - 48}));
    EXPECT_EQ(o.Resim("SoruSistem/" + dogru).color, colour::kRight);
    EXPECT_EQ(o.Resim("SoruSistem/" + dogru).sprite, nullptr);
    EXPECT_EQ(o.Resim("Progress/1").color, colour::kRight);
    EXPECT_EQ(o.store->Get("skor1"), 1);
    o.Adim(0.5);
    EXPECT_NE(o.Bul("DoğruPanel"), nullptr);
  }
}

TEST(SoruGec, ASkipNeverFeedsTheInterstitialPacing) {
  LevelDuzenegi o(1, 200);
  for (int i = 0; i < 4; ++i) o.Oyna(true);
  o.Tikla("SoruGec");
  o.Adim(0.5);
  o.Tikla("SonrakiSoru");
  EXPECT_EQ(o.reklamlar.GecisGosterimi(), 0);
  o.Oyna(true);
  EXPECT_EQ(o.reklamlar.GecisGosterimi(), 1) << "the fifth correct answer, not the skip";
}

TEST(SoruGec, TheTwentiethAnswerBySkipFinishes) {
  LevelDuzenegi o(1, 100);
  for (int i = 0; i < 19; ++i) o.Oyna(false);
  o.Tikla("SoruGec");
  o.Adim(0.5);
  EXPECT_NE(o.Bul("BittiPanel"), nullptr);
  EXPECT_EQ(o.Yazi("BittiPanel/Kart/Skor"), "Score = (1/20)");
}

// Jokers act only on a question the player is looking at.
TEST(Jokers, DoNothingWhileAnAnswerIsShownOrAfterTheLastAnswer) {
  LevelDuzenegi o(1, 500);
  o.Cevapla(o.Dogru());
  o.engine.audio().TakePlayed();
  auto& sk = o.sk();
  sk.SoruGec();
  sk.CevapEle();
  EXPECT_EQ(sk.kacSoruSorduk, 1);
  EXPECT_EQ(o.store->Get("altin"), 502);
  EXPECT_EQ(o.Bul("YetersizAltın"), nullptr);
  EXPECT_TRUE(o.engine.audio().TakePlayed().empty()) << "not even the click";
  o.Adim(0.5);
  sk.SoruGec();  // under the correct panel: the next question is not seen yet
  EXPECT_EQ(sk.kacSoruSorduk, 1);
  o.Tikla("SonrakiSoru");
  for (int i = 1; i < 20; ++i) o.Oyna(false);
  ASSERT_NE(o.Bul("BittiPanel"), nullptr);
  sk.SoruGec();
  EXPECT_EQ(sk.kacSoruSorduk, 20);
  EXPECT_EQ(sk.sorulanSorular.size(), 20u);
}

TEST(CevapEle, TwentyFourGoldIsNotEnoughTwentyFiveIs) {
  LevelDuzenegi o(1, 24);
  o.Tikla("CevapEle");
  EXPECT_NE(o.Bul("YetersizAltın"), nullptr);
  EXPECT_EQ(Etkin(o), 4);
  LevelDuzenegi p(1, 25);
  p.Tikla("CevapEle");
  EXPECT_EQ(p.store->Get("altin"), 0);
  EXPECT_EQ(p.servisler.raporlar, std::vector<std::int64_t>{0});
}

TEST(CevapEle, LeavesTheCorrectOptionAndOneWrongOneUntilTheNextQuestion) {
  LevelDuzenegi o(1, 100);
  std::string dogru = o.Dogru();
  auto parcalar = SplitOptions(ScEN().Cevaplar[std::size_t(o.sk().kacinciSoru)]);
  o.Tikla("CevapEle");
  EXPECT_EQ(Etkin(o), 2);
  int yazili = 0;
  for (int i = 0; i < 4; ++i) {
    std::string b = std::string("SoruSistem/") + "ABCD"[i];
    bool etkin = o.Bul(b)->Get<pf::Button>()->interactable;
    std::string yazi = o.Yazi(b + "/Yazi");
    EXPECT_EQ(yazi, etkin ? parcalar[std::size_t(i)] : "");
    yazili += !yazi.empty();
  }
  EXPECT_EQ(yazili, 2);
  EXPECT_TRUE(o.Bul("SoruSistem/" + dogru)->Get<pf::Button>()->interactable);
  EXPECT_FALSE(o.Bul("CevapEle")->Get<pf::Button>()->interactable);
  EXPECT_EQ(o.sk().kacSoruSorduk, 0) << "no answer counted";

  o.Oyna(true);
  EXPECT_EQ(Etkin(o), 4);
  EXPECT_TRUE(o.Bul("CevapEle")->Get<pf::Button>()->interactable);
  for (const char* h : {"A", "B", "C", "D"}) EXPECT_FALSE(o.Yazi(std::string("SoruSistem/") + h + "/Yazi").empty());
}

TEST(CevapEle, ATapOnARemovedOptionIsNoAnswer) {
  LevelDuzenegi o(1, 100);
  o.Tikla("CevapEle");
  for (const char* h : {"A", "B", "C", "D"})
    if (!o.Bul(std::string("SoruSistem/") + h)->Get<pf::Button>()->interactable) {
      o.Cevapla(h);
      break;
    }
  EXPECT_EQ(o.sk().kacSoruSorduk, 0);
  EXPECT_TRUE(o.sk().devam);
}

TEST(CevapEle, EachWrongOptionIsKeptAboutAThirdOfTheTime) {
  std::map<std::string, int> kalan;
  const int kDeneme = 600;
  LevelDuzenegi o(1, 25, 1234);
  for (int i = 0; i < kDeneme; ++i) {
    o.store->Set("altin", 25);
    o.engine.scenes().Load(scene::kLevelRun);
    o.Adim();
    std::string dogru = o.Dogru();
    auto sirali = std::string("ABCD");
    o.sk().CevapEle();
    int sira = 0;
    for (char h : sirali) {
      if (std::string(1, h) == dogru) continue;
      if (o.Bul(std::string("SoruSistem/") + h)->Get<pf::Button>()->interactable) kalan[std::to_string(sira)]++;
      ++sira;
    }
  }
  ASSERT_EQ(kalan.size(), 3u);
  for (auto& [sira, n] : kalan) EXPECT_NEAR(double(n) / kDeneme, 1.0 / 3, 0.06) << "position " << sira;
}

TEST(YetersizAltin, TwoRefusedPressesOneAndAHalfSecondsApartHideAtTheFirstDeadline) {
  LevelDuzenegi o(1, 0);
  o.Tikla("SoruGec");
  o.Adim(1.5);
  o.Tikla("CevapEle");
  o.Adim(0.5 - 2.0 / 60);
  EXPECT_NE(o.Bul("YetersizAltın"), nullptr);
  o.Adim(2.0 / 60);
  EXPECT_EQ(o.Bul("YetersizAltın"), nullptr) << "gone 2 s after the first press";
}

TEST(OdulluReklam, OGrantsTwentyGAsksAndAnythingElseDoesNothing) {
  LevelDuzenegi o(1, 7);
  o.sk().OdulluReklam(RewardedAdvert::Grant);
  EXPECT_EQ(o.store->Get("altin"), 27);
  EXPECT_EQ(o.Yazi("Altin"), "27");
  o.sk().OdulluReklam(static_cast<RewardedAdvert>(7));  // no such request
  EXPECT_EQ(o.store->Get("altin"), 27);
  for (auto& r : o.reklamlar.odulluler) r->hazir = false;
  o.sk().OdulluReklam(RewardedAdvert::Show);
  EXPECT_EQ(o.reklamlar.odulluler.at(0)->gosterim, 0);
  EXPECT_TRUE(o.servisler.raporlar.empty());
}

}  // namespace
