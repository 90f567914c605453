// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <climits>

#include "common/GameRig.h"
#include "platform/MemoryStore.h"
#include "progress/Player.h"

namespace {

// Gold stops at both ends instead of wrapping round, whatever the change.
TEST(Player, GoldSaturatesAtZeroAndAtTheTop) {
  struct Case {
    int before, change, after;
  };
  for (Case c : {Case{0, -25, 0}, Case{10, -50, 0}, Case{48, 2, 50}, Case{INT_MAX - 1, 20, INT_MAX},
                 Case{INT_MAX, INT_MAX, INT_MAX}, Case{5, INT_MIN, 0}}) {
    pf::MemoryStore record;
    Player player(record);
    record.Set("altin", c.before);
    EXPECT_EQ(player.AddGold(c.change), c.after) << c.before << " + " << c.change;
    EXPECT_EQ(record.Get("altin"), c.after);
  }
}

// A played level keeps its best; one never played gets a best of 0 that
// the record can tell from nothing at all.
TEST(Player, APlayedLevelKeepsItsBestAndANewOneGetsZero) {
  pf::MemoryStore record;
  Player player(record);
  record.Set("skor2", 12);
  for (int level : {1, 2, 0, 9}) player.MarkPlayed(level);
  EXPECT_EQ(record.Find("skor1"), std::optional<std::int64_t>(0));
  EXPECT_EQ(record.Get("skor2"), 12);
  EXPECT_TRUE(player.played(1));
  EXPECT_FALSE(player.played(3));
  EXPECT_FALSE(player.played(9));
  EXPECT_EQ(record.All().size(), 2u) << "nothing for a level that is not one";
}

// Subscribers hear every change, the Player's own and what others set in
// the game's record, until they let go of their handle.
TEST(Player, SubscribersHearEveryChangeOfTheRecordWhoeverMadeIt) {
  GameRig o;
  Player& player = o.game.player();
  std::vector<Player::Change> heard;
  Player::Subscription s = player.Subscribe([&](Player::Change c) { heard.push_back(c); });
  player.AddGold(5);
  o.store->Set("altin", 9);   // a tool's write, through the game's record
  player.RecordScore(1, 10);  // a best score that opens level 2
  o.store->Set("skor3", 4);
  o.store->Set("unrelated", 1);
  using C = Player::Change;
  EXPECT_EQ(heard, (std::vector<C>{C::Gold, C::Gold, C::BestScore, C::OpenLevels, C::BestScore}));
  EXPECT_EQ(player.openLevels(), 2);
  EXPECT_FALSE(player.RecordScore(1, 10)) << "an equal score is no new best";
  EXPECT_FALSE(player.RecordScore(9, 20)) << "no level 9";
  s.Reset();
  player.AddGold(1);
  EXPECT_EQ(heard.size(), 5u);
}

}  // namespace
