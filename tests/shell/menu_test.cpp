// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/GameRig.h"
#include "platform/AudioSource.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "quiz/SoruKontrol.h"
#include "shell/MenuKontrol.h"

namespace {

TEST(MenuKontrol, FirstLaunchStoresGoldAndGoesToTheLanguageScreen) {
  GameRig o;
  o.Start();
  EXPECT_EQ(o.Scene(), scene::kLanguages);
  EXPECT_EQ(o.store->Get("altin"), 100);
  EXPECT_EQ(o.store->Get("dil"), 0);
  o.Tap("FR");
  EXPECT_EQ(o.Scene(), scene::kMainMenu);
  EXPECT_EQ(o.store->Get("dil"), 4);
  o.Step(1.0);
  EXPECT_EQ(o.Scene(), scene::kMainMenu) << "once a language is stored the menu stays";
}

TEST(MenuKontrol, ALanguagePickNeverResetsTheGold) {
  GameRig o;
  o.store->Set("altin", 7);
  o.StartWithLanguage();
  for (const char* b : {"OyunModu", "Menü", "Market", "Menü"}) o.Tap(b);
  EXPECT_EQ(o.store->Get("altin"), 7);
}

TEST(MenuKontrol, BackAtFirstLaunchReturnsToTheLanguageScreenAndKeepsTheGold) {
  GameRig o;
  o.Start();
  o.store->Set("altin", 3);
  o.Back();
  EXPECT_EQ(o.Scene(), scene::kMainMenu);
  o.Step();
  EXPECT_EQ(o.Scene(), scene::kLanguages);
  EXPECT_EQ(o.store->Get("altin"), 3) << "the welcome gold is only for a record without gold";
}

struct GeriDurumu {
  int from, to;
};
// "FromLevelRunToLevelSelect"
std::string CaseName(const ::testing::TestParamInfo<GeriDurumu>& info) {
  static const char* const screens[] = {"MainMenu", "GameMode",  "LevelSelect", "LevelRun",
                                        "Survival", "Languages", "Market"};
  return std::string("From") + screens[info.param.from] + "To" + screens[info.param.to];
}
class BackKey : public ::testing::TestWithParam<GeriDurumu> {};

TEST_P(BackKey, LeadsEachScreenToItsParent) {
  GameRig o;
  o.store->Set("level", 1);
  o.StartWithLanguage();
  o.engine.scenes().Load(GetParam().from);
  o.Step();
  ASSERT_EQ(o.Scene(), GetParam().from);
  o.Back();
  EXPECT_EQ(o.Scene(), GetParam().to);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BackKey,
    ::testing::Values(GeriDurumu{scene::kMainMenu, scene::kMainMenu}, GeriDurumu{scene::kGameMode, scene::kMainMenu},
                      GeriDurumu{scene::kLevelSelect, scene::kGameMode},
                      GeriDurumu{scene::kLevelRun, scene::kLevelSelect}, GeriDurumu{scene::kSurvival, scene::kGameMode},
                      GeriDurumu{scene::kLanguages, scene::kMainMenu}, GeriDurumu{scene::kMarket, scene::kMainMenu}),
    CaseName);

// The back key reads the table of parents: whatever screen a player is on,
// pressing it again and again walks the table up to the main menu, which
// it never leaves, and no edit of the table may make a loop.
TEST(BackKey, WalksTheParentTableUpToTheMainMenu) {
  for (int from : scene::kAll) {
    GameRig o;
    o.store->Set("level", 1);
    o.StartWithLanguage();
    o.engine.scenes().Load(from);
    o.Step();
    int presses = 0;
    for (int at = from; at != scene::kMainMenu; at = o.Scene()) {
      ASSERT_LT(++presses, int(std::size(scene::kAll))) << "the parents from screen " << from << " loop";
      o.Back();
      EXPECT_EQ(o.Scene(), scene::ParentOf(at)) << "back from screen " << at;
    }
    o.Back();
    EXPECT_EQ(o.Scene(), scene::kMainMenu);
  }
}

TEST(MenuKontrol, ButtonsLoadTheirScreens) {
  GameRig o;
  o.StartWithLanguage();
  const std::pair<const char*, int> yol[] = {{"OyunModu", 1}, {"Leveller", 2}, {"Menü", 0}, {"Market", 6},
                                             {"Menü", 0},     {"Diller", 5},   {"EN", 0},   {"OyunModu", 1},
                                             {"Survival", 4}, {"Menü", 0}};
  for (auto& [buton, sahne] : yol) {
    o.Tap(buton);
    EXPECT_EQ(o.Scene(), sahne) << buton;
  }
}

TEST(MenuKontrol, LevelButtonStoresTheLevelBeforeTheRunStarts) {
  GameRig o;
  o.store->Set("acikLeveller", 8);
  o.StartWithLanguage();
  o.Tap("OyunModu");
  o.Tap("Leveller");
  o.Tap("Level5");
  EXPECT_EQ(o.store->Get("level"), 5);
  EXPECT_EQ(o.Scene(), scene::kLevelRun);
}

TEST(MenuKontrol, TekrarStartsTheCurrentScreenAnew) {
  GameRig o;
  o.store->Set("level", 1);
  o.StartWithLanguage();
  o.engine.scenes().Load(scene::kLevelRun);
  o.Step();
  // Leave a mark on the run: one answer, and its panel up.
  o.Tap("SoruSistem/A");
  o.Step(0.5);
  ASSERT_EQ(o.Find("SoruKontrol")->Get<SoruKontrol>()->kacSoruSorduk, 1);
  const std::vector<pf::Object*> keepers = o.engine.FindWithTag("Music");
  ASSERT_EQ(keepers.size(), 1u);
  o.Find("MenuKontrol")->Get<MenuKontrol>()->Tekrar();
  o.Step();
  EXPECT_EQ(o.Scene(), scene::kLevelRun);
  EXPECT_NE(o.Find("Menü"), nullptr);
  EXPECT_EQ(o.Find("SoruKontrol")->Get<SoruKontrol>()->kacSoruSorduk, 0) << "a fresh run";
  EXPECT_EQ(o.Find("DoğruPanel"), nullptr);
  EXPECT_EQ(o.Find("YanlısPanel"), nullptr);
  EXPECT_EQ(o.engine.FindWithTag("Music"), keepers) << "the keepers are not part of the scene";
}

TEST(MenuKontrol, QuitAndMoreGamesActFirstAndThenClick) {
  GameRig o;
  o.StartWithLanguage();
  o.engine.audio().TakePlayed();
  o.Tap("MoreGames");
  ASSERT_EQ(o.engine.app().links().size(), 1u);
  EXPECT_EQ(o.engine.app().links()[0], o.assets.moreGamesLink);
  EXPECT_EQ(o.engine.audio().TakePlayed(), std::vector<std::string>{"tik"});
  o.Tap("Quit");
  EXPECT_TRUE(o.engine.app().quitRequested());
  EXPECT_EQ(o.engine.audio().TakePlayed(), std::vector<std::string>{"tik"});
}

// A browser tab cannot close itself: there the menu has no Quit, and its
// rows keep one even spacing, with no hole where Quit stood.
TEST(MenuKontrol, WhereTheGameCannotQuitTheMenuHasNoQuitAndNoGap) {
  for (bool canQuit : {true, false}) {
    GameRig o;
    o.engine.app().canQuit = canQuit;
    o.StartWithLanguage();
    ASSERT_EQ(o.Scene(), scene::kMainMenu);
    EXPECT_EQ(o.Find("Quit") != nullptr, canQuit);
    std::vector<std::string> rows = {"OyunModu", "Market", "Diller", "MoreGames"};
    if (canQuit) rows.push_back("Quit");
    rows.push_back("Leaderboard");
    std::vector<float> gaps;
    for (std::size_t i = 1; i < rows.size(); ++i) {
      ASSERT_NE(o.Find(rows[i - 1]), nullptr) << rows[i - 1];
      ASSERT_NE(o.Find(rows[i]), nullptr) << rows[i];
      const pf::Rect a = o.Find(rows[i - 1])->ScreenRect(), b = o.Find(rows[i])->ScreenRect();
      gaps.push_back(b.y - (a.y + a.h));
    }
    for (float g : gaps) EXPECT_FLOAT_EQ(g, gaps.front()) << "canQuit " << canQuit;
    const pf::Rect last = o.Find("Leaderboard")->ScreenRect();
    EXPECT_LE(last.y + last.h, 1920.f - 100.f) << "canQuit " << canQuit;
  }
}

// The balance is on the menu where the player decides what to do with
// it, with the coin the level run shows, and it follows every change.
TEST(AnaMenu, ShowsTheGoldWithTheLevelRunsCoin) {
  GameRig o;
  o.store->Set("altin", 57);
  o.StartWithLanguage();
  EXPECT_EQ(o.Find("Altin")->Get<pf::Label>()->text(), "57");
  const pf::Sprite* coin = o.Find("Kasa/Sikke")->Get<pf::Image>()->sprite;
  EXPECT_EQ(coin, &o.assets.coin);
  o.store->Set("altin", 80);
  o.Step();
  EXPECT_EQ(o.Find("Altin")->Get<pf::Label>()->text(), "80");
  o.store->Set("level", 1);
  o.engine.scenes().Load(scene::kLevelRun);
  o.Step();
  EXPECT_EQ(o.Find("Kasa/Sikke")->Get<pf::Image>()->sprite, coin);
}

// Every control of the main menu is told apart at a glance, in every
// language: no two begin with the same word (Quit "Çıkış" beside Sign out
// "Çıkış yap" did), and none that works wears the grey of a locked level.
TEST(AnaMenu, ItsControlsLookAndReadApartInEveryLanguage) {
  for (int dil = 1; dil <= 4; ++dil) {
    GameRig o;
    o.StartWithLanguage(dil);
    std::map<std::string, std::string> firstWords;
    for (pf::Object* ob : o.engine.ActiveObjects()) {
      if (!ob->Get<pf::Button>() || !ob->Find("Yazi")) continue;
      const std::string words = ob->Find("Yazi")->Get<pf::Label>()->text();
      const auto [at, fresh] = firstWords.emplace(words.substr(0, words.find(' ')), ob->name());
      EXPECT_TRUE(fresh) << dil << ": " << ob->name() << " \"" << words << "\" begins as " << at->second << " does";
      EXPECT_NE(ob->Get<pf::Image>()->sprite, &o.assets.locked) << dil << ": " << ob->name() << " looks locked";
    }
    EXPECT_EQ(o.Find("LogOut")->Get<pf::Image>()->sprite, o.Find("Leaderboard")->Get<pf::Image>()->sprite)
        << "the two halves of the last row look alike";
  }
}

}  // namespace
