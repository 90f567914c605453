// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "common/LevelDuzenegi.h"
#include "services/Basit.h"
#include "services/Gecis.h"
#include "services/Odullu.h"

namespace {

TEST(Gecis, LoadsAtStartShowsWhenReadyAndLoadsAFreshOne) {
  LevelDuzenegi o;
  auto& g = *o.Bul("Servisler")->Get<Gecis>();
  ASSERT_EQ(o.reklamlar.gecisler.size(), 1u);
  EXPECT_EQ(o.reklamlar.gecisler[0]->yukleme, 1);
  o.reklamlar.hepsiHazir = false;
  g.ReklamGoster();
  EXPECT_EQ(o.reklamlar.gecisler[0]->gosterim, 1);
  ASSERT_EQ(o.reklamlar.gecisler.size(), 2u) << "a new object replaces the shown one";
  EXPECT_EQ(o.reklamlar.gecisler[1]->yukleme, 1);
  g.ReklamGoster();  // the fresh one is still loading
  EXPECT_EQ(o.reklamlar.GecisGosterimi(), 1);
  EXPECT_EQ(o.reklamlar.gecisler.size(), 2u) << "no new load while nothing was shown";
}

TEST(Basit, SignsInAtSceneStartAndLogsTheOutcome) {
  for (bool ok : {true, false}) {
    OyunDuzenegi o;
    o.DilSecilmisBaslat();
    EXPECT_TRUE(o.servisler.logging);
    EXPECT_EQ(o.engine.social().active(), &o.servisler);
    ASSERT_EQ(o.servisler.bekleyenGirisler.size(), 1u) << "the main menu signs the player in";
    o.engine.log().Take();
    o.servisler.GirisiBitir(ok);
    EXPECT_EQ(o.engine.log().Take(), std::vector<std::string>{ok ? "Login Sucess" : "Login failed"});
  }
}

TEST(Basit, ReportsOnlyWhileSignedInAndZeroIsAScore) {
  LevelDuzenegi o;
  auto& b = *o.Bul("Servisler")->Get<Basit>();
  b.OnAddScoreToLeaderBorad(0);
  EXPECT_EQ(o.servisler.raporlar, std::vector<std::int64_t>{0});
  b.OnLogOut();
  EXPECT_EQ(o.servisler.cikis, 1);
  o.engine.log().Take();
  b.OnAddScoreToLeaderBorad(12);
  EXPECT_EQ(o.servisler.raporlar.size(), 1u) << "no report after signing out";
  EXPECT_TRUE(o.engine.log().Take().empty()) << "and no log line";
}

TEST(Basit, LeaderboardAndSignOutWithoutGameServicesLogOneLine) {
  OyunDuzenegi o;
  o.engine.SetGameServices(nullptr);
  o.DilSecilmisBaslat();
  o.engine.log().Take();
  o.Tikla("Leaderboard");
  o.Tikla("LogOut");
  auto log = o.engine.log().Take();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[0].find("leaderboard unavailable"), std::string::npos);
  EXPECT_EQ(o.Sahne(), scene::kMainMenu);
}

TEST(Basit, TheMainMenuOffersTheLeaderboard) {
  OyunDuzenegi o;
  o.DilSecilmisBaslat();
  o.Tikla("Leaderboard");
  EXPECT_EQ(o.servisler.gosterim, 1);
}

TEST(Odullu, ARewardInTheLevelRunGoesToTheRunsBalanceWithoutAReport) {
  LevelDuzenegi o(1, 7);
  o.Tikla("OdulluReklam");
  auto& shown = *o.reklamlar.odulluler.at(0);
  EXPECT_EQ(shown.gosterim, 1);
  EXPECT_EQ(o.reklamlar.odulluler.size(), 2u) << "a fresh object after the show";
  shown.OdulVer(5);  // from another thread, with an amount that is ignored
  EXPECT_EQ(o.store->Get("altin"), 7) << "nothing happens off the main thread";
  o.Adim();
  EXPECT_EQ(o.store->Get("altin"), 27);
  EXPECT_EQ(o.Yazi("Altin"), "27");
  EXPECT_TRUE(o.servisler.raporlar.empty());
  shown.OdulVer(100);  // a second report of the same showing
  o.Adim();
  EXPECT_EQ(o.store->Get("altin"), 47);
  o.Oyna(true);
  EXPECT_EQ(o.servisler.raporlar, std::vector<std::int64_t>{49}) << "the next change reports the whole balance";
}

TEST(Odullu, ARewardInTheMarketGoesStraightToTheRecordAndTheLabel) {
  OyunDuzenegi o;
  o.DilSecilmisBaslat();
  o.store->Set("altin", 0);
  o.Tikla("Market");
  o.Tikla("Reklam");
  o.reklamlar.odulluler.at(0)->OdulVer(20);
  o.Adim();
  EXPECT_EQ(o.store->Get("altin"), 20);
  EXPECT_EQ(o.Bul("Kasa/Altin")->Get<pf::Label>()->text(), "20") << "the label follows the grant at once";
}

TEST(Odullu, NothingReadyMeansNoAdvertNoSoundNoGold) {
  OyunDuzenegi o;
  o.reklamlar.hepsiHazir = false;
  o.DilSecilmisBaslat();
  o.Tikla("Market");
  o.engine.audio().TakePlayed();
  o.Tikla("Reklam");
  EXPECT_EQ(o.reklamlar.odulluler.at(0)->gosterim, 0);
  EXPECT_TRUE(o.engine.audio().TakePlayed().empty());
  EXPECT_EQ(o.store->Get("altin"), 0);
}

struct Yer {
  const char* name;
  int dil;
  bool market;
  const char* reklamYok;     // no advert loaded
  const char* erkenKapandi;  // closed before its reward
};

class OdulluNotu : public ::testing::TestWithParam<Yer> {};

// Where the rules stay silent the player is told what happened: no advert
// to show, or no gold for an advert closed before its end.
TEST_P(OdulluNotu, ThePlayerHearsWhyNoGoldCame) {
  const Yer& y = GetParam();
  LevelDuzenegi o(1, 7);
  o.store->Set("dil", y.dil);
  o.engine.scenes().Load(y.market ? 6 : 3);
  o.Adim();
  const char* dugme = y.market ? "Reklam" : "OdulluReklam";
  o.reklamlar.odulluler.back()->hazir = false;
  o.Tikla(dugme);
  ASSERT_NE(o.Bul("Bildirim"), nullptr);
  EXPECT_EQ(o.Yazi("Bildirim/Yazi"), y.reklamYok);
  o.Adim(2);
  EXPECT_EQ(o.Bul("Bildirim"), nullptr);

  o.reklamlar.odulluler.back()->hazir = true;
  auto shown = o.reklamlar.odulluler.back();
  o.Tikla(dugme);
  ASSERT_EQ(shown->gosterim, 1);
  EXPECT_EQ(o.Bul("Bildirim"), nullptr);
  shown->ErkenKapat();  // from the client's thread
  o.Adim();
  ASSERT_NE(o.Bul("Bildirim"), nullptr);
  EXPECT_EQ(o.Yazi("Bildirim/Yazi"), y.erkenKapandi);
  EXPECT_EQ(o.store->Get("altin"), 7);
}

INSTANTIATE_TEST_SUITE_P(Table, OdulluNotu,
                         ::testing::Values(Yer{"LevelRun", 2, false, "No advert right now, try again soon",
                                               "Advert closed before the end: no gold given"},
                                           Yer{"MarketTr", 1, true, "Şu an reklam yok, birazdan yine dene",
                                               "Reklam bitmeden kapandı: altın verilmedi"},
                                           Yer{"LevelRunEs", 3, false,
                                               "Ahora no hay anuncios, vuelve a intentarlo pronto",
                                               "Anuncio cerrado antes del final: sin oro"},
                                           Yer{"MarketFr", 4, true, "Pas de pub pour l’instant, réessaie bientôt",
                                               "Pub fermée avant la fin\u202f: pas d’or"}),
                         [](const ::testing::TestParamInfo<Yer>& i) { return std::string(i.param.name); });

}  // namespace
