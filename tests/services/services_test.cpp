// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "common/LevelRig.h"
#include "services/Basit.h"
#include "services/Gecis.h"
#include "services/Odullu.h"

namespace {

// The flag allReady is cleared only after the first advert has loaded, so that one can still be
// shown while its replacement stays loading. That gives the second ReklamGoster a current object
// that is not ready: it must neither show nor load again.
TEST(Gecis, LoadsAtStartShowsWhenReadyAndLoadsAFreshOne) {
  LevelRig o;
  auto& g = *o.Find("Servisler")->Get<Gecis>();
  ASSERT_EQ(o.ads.interstitials.size(), 1u);
  EXPECT_EQ(o.ads.interstitials[0]->loads, 1);
  o.ads.allReady = false;
  g.ReklamGoster();
  EXPECT_EQ(o.ads.interstitials[0]->shows, 1);
  ASSERT_EQ(o.ads.interstitials.size(), 2u) << "a new object replaces the shown one";
  EXPECT_EQ(o.ads.interstitials[1]->loads, 1);
  g.ReklamGoster();  // the fresh one is still loading
  EXPECT_EQ(o.ads.InterstitialShows(), 1);
  EXPECT_EQ(o.ads.interstitials.size(), 2u) << "no new load while nothing was shown";
}

TEST(Basit, SignsInAtSceneStartAndLogsTheOutcome) {
  for (bool ok : {true, false}) {
    GameRig o;
    o.StartWithLanguage();
    EXPECT_TRUE(o.services.logging);
    EXPECT_EQ(o.engine.social().active(), &o.services);
    ASSERT_EQ(o.services.pendingSignIns.size(), 1u) << "the main menu signs the player in";
    // Empties what the start logged, so the comparison below sees only the line that FinishSignIn
    // causes.
    o.engine.log().Take();
    o.services.FinishSignIn(ok);
    EXPECT_EQ(o.engine.log().Take(), std::vector<std::string>{ok ? "Login Sucess" : "Login failed"});
  }
}

// A balance of 0 must reach the service like any other score. That report stays in the list, so a
// size of 1 after the sign-out means 12 was not added.
TEST(Basit, ReportsOnlyWhileSignedInAndZeroIsAScore) {
  LevelRig o;
  auto& b = *o.Find("Servisler")->Get<Basit>();
  b.OnAddScoreToLeaderBorad(0);
  EXPECT_EQ(o.services.reports, std::vector<std::int64_t>{0});
  b.OnLogOut();
  EXPECT_EQ(o.services.signOuts, 1);
  o.engine.log().Take();
  b.OnAddScoreToLeaderBorad(12);
  EXPECT_EQ(o.services.reports.size(), 1u) << "no report after signing out";
  EXPECT_TRUE(o.engine.log().Take().empty()) << "and no log line";
}

TEST(Basit, LeaderboardAndSignOutWithoutGameServicesLogOneLine) {
  GameRig o;
  // The services must go before the start, because the main menu signs in as its scene begins.
  o.engine.SetGameServices(nullptr);
  o.StartWithLanguage();
  o.engine.log().Take();
  o.Tap("Leaderboard");
  o.Tap("LogOut");
  auto log = o.engine.log().Take();
  // Two taps, two lines: each button logs exactly once, and the scene stays the main menu.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[0].find("leaderboard unavailable"), std::string::npos);
  EXPECT_EQ(o.Scene(), scene::kMainMenu);
}

TEST(Basit, TheMainMenuOffersTheLeaderboard) {
  GameRig o;
  o.StartWithLanguage();
  o.Tap("Leaderboard");
  EXPECT_EQ(o.services.shows, 1);
}

// Starts from 7 gold. Each grant pays 20 whatever amount it carries, so 7 becomes 27 and then 47;
// the correct answer adds 2, and 49 is the first and only report.
TEST(Odullu, ARewardInTheLevelRunGoesToTheRunsBalanceWithoutAReport) {
  LevelRig o(1, 7);
  o.Tap("OdulluReklam");
  auto& shown = *o.ads.rewarded.at(0);
  EXPECT_EQ(shown.shows, 1);
  EXPECT_EQ(o.ads.rewarded.size(), 2u) << "a fresh object after the show";
  // Called outside Step, the grant only waits; the balance moves when the next Step runs it.
  shown.GrantReward(5);  // from another thread, with an amount that is ignored
  EXPECT_EQ(o.store->Get("altin"), 7) << "nothing happens off the main thread";
  o.Step();
  EXPECT_EQ(o.store->Get("altin"), 27);
  EXPECT_EQ(o.TextAt("Altin"), "27");
  EXPECT_TRUE(o.services.reports.empty());
  shown.GrantReward(100);  // a second report of the same showing
  o.Step();
  EXPECT_EQ(o.store->Get("altin"), 47);
  o.Play(true);
  EXPECT_EQ(o.services.reports, std::vector<std::int64_t>{49}) << "the next change reports the whole balance";
}

TEST(Odullu, ARewardInTheMarketGoesStraightToTheRecordAndTheLabel) {
  GameRig o;
  o.StartWithLanguage();
  // From zero, the 20 in the record and on the label can only be the grant.
  o.store->Set("altin", 0);
  o.Tap("Market");
  o.Tap("Reklam");
  o.ads.rewarded.at(0)->GrantReward(20);
  o.Step();
  EXPECT_EQ(o.store->Get("altin"), 20);
  EXPECT_EQ(o.Find("Kasa/Altin")->Get<pf::Label>()->text(), "20") << "the label follows the grant at once";
}

TEST(Odullu, NothingReadyMeansNoAdvertNoSoundNoGold) {
  GameRig o;
  // Cleared before the start, so that the advert the market's button uses is never ready.
  o.ads.allReady = false;
  o.StartWithLanguage();
  o.Tap("Market");
  o.engine.audio().TakePlayed();
  o.Tap("Reklam");
  EXPECT_EQ(o.ads.rewarded.at(0)->shows, 0);
  EXPECT_TRUE(o.engine.audio().TakePlayed().empty());
  EXPECT_EQ(o.store->Get("altin"), 0);
}

// One row of the table: the language number stored under "dil", the scene to try, and the exact
// texts expected there.
struct Yer {
  const char* name;
  int dil;
  bool market;
  const char* reklamYok;     // no advert loaded
  const char* erkenKapandi;  // closed before its reward
  const char* odendi;        // paid
};

class OdulluNotu : public ::testing::TestWithParam<Yer> {};

// Where the rules stay silent the player is told what happened: no advert
// to show, no gold for an advert closed before its end, or the gold an
// advert paid, shown and said right under the gold.
TEST_P(OdulluNotu, ThePlayerHearsWhyNoGoldCame) {
  const Yer& y = GetParam();
  LevelRig o(1, 7);
  // The language is stored before the load, so the scene comes up with it: 6 is the market, 3 the
  // level run.
  o.store->Set("dil", y.dil);
  o.engine.scenes().Load(y.market ? 6 : 3);
  o.Step();
  const char* dugme = y.market ? "Reklam" : "OdulluReklam";
  // Takes the newest advert, since the rig's own scene may have left an older one in the list.
  o.ads.rewarded.back()->ready = false;
  o.Tap(dugme);
  ASSERT_NE(o.Find("Bildirim"), nullptr);
  EXPECT_EQ(o.TextAt("Bildirim/Yazi"), y.reklamYok);
  // Long enough for the note to go, so a Bildirim found later comes from a new event.
  o.Step(2);
  EXPECT_EQ(o.Find("Bildirim"), nullptr);

  o.ads.rewarded.back()->ready = true;
  // Kept before the tap: showing an advert adds a fresh one, and back() would then name the wrong
  // object.
  auto shown = o.ads.rewarded.back();
  o.Tap(dugme);
  ASSERT_EQ(shown->shows, 1);
  EXPECT_EQ(o.Find("Bildirim"), nullptr);
  shown->CloseEarly();  // from the client's thread
  o.Step();
  ASSERT_NE(o.Find("Bildirim"), nullptr);
  EXPECT_EQ(o.TextAt("Bildirim/Yazi"), y.erkenKapandi);
  EXPECT_EQ(o.store->Get("altin"), 7);

  o.ads.rewarded.back()->ready = true;
  auto paid = o.ads.rewarded.back();
  o.Tap(dugme);
  o.Step();
  // Drops earlier announcements, so the list compared below holds the paid text alone.
  o.engine.app().TakeAnnounced();
  paid->GrantReward(20);
  o.Step();  // the grant reaches the game, and the frame after it is told
  o.Step();
  EXPECT_EQ(o.store->Get("altin"), 27);
  ASSERT_NE(o.Find("Reward"), nullptr);
  EXPECT_EQ(o.TextAt("Reward/Yazi"), y.odendi);
  EXPECT_EQ(o.engine.app().TakeAnnounced(), std::vector<std::string>{y.odendi});
  // The note's top lies between the gold's bottom edge and 100 below it, and the two overlap
  // sideways. With gold at y 20 and 60 high, the note may start from 80 to 180.
  const pf::Rect gold = o.Find("Kasa")->ScreenRect(), note = o.Find("Reward")->ScreenRect();
  EXPECT_GE(note.y, gold.y + gold.h);
  EXPECT_LE(note.y, gold.y + gold.h + 100) << "right under the gold";
  EXPECT_LT(note.x, gold.x + gold.w);
  EXPECT_GT(note.x + note.w, gold.x);
}

INSTANTIATE_TEST_SUITE_P(Table, OdulluNotu,
                         ::testing::Values(Yer{"LevelRun", 2, false, "No advert right now, try again soon",
                                               "Advert closed before the end: no gold given", "+20\u00a0gold"},
                                           Yer{"MarketTr", 1, true, "Şu an reklam yok, birazdan yine dene",
                                               "Reklam bitmeden kapandı: altın verilmedi", "+20\u00a0altın"},
                                           Yer{"LevelRunEs", 3, false,
                                               "Ahora no hay anuncios, vuelve a intentarlo pronto",
                                               "Anuncio cerrado antes del final: sin oro", "+20\u00a0de\u00a0oro"},
                                           Yer{"MarketFr", 4, true, "Pas de pub pour l’instant, réessaie bientôt",
                                               "Pub fermée avant la fin\u202f: pas d’or", "+20\u00a0or"}),
                         [](const ::testing::TestParamInfo<Yer>& i) { return std::string(i.param.name); });

}  // namespace
