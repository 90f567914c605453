// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <climits>

#include "common/LevelRig.h"
#include "platform/MemoryStore.h"
#include "progress/RecordGuard.h"

namespace {

// Checks what the game gets to see when the stored record holds values out of range. The table
// drives a RecordGuard alone over a MemoryStore: each row stores one raw value and names the
// reading expected, with nullopt for a key that must read as absent. The two tests after it run
// the whole game, once with an unusable language on disk and once with gold at its upper limit, to
// show that the rest of the record survives and that gold never wraps round.
struct Okuma {
  const char* key;
  std::int64_t stored;
  std::optional<std::int64_t> reads;
};

// "altin_minus5_reads0": the key, what is stored and what the game reads.
std::string CaseName(const ::testing::TestParamInfo<Okuma>& info) {
  // A test name can't hold a minus sign, so -5 becomes "minus5". The lowest 64-bit value has no
  // positive counterpart, so no row may use it.
  auto number = [](std::int64_t v) { return v < 0 ? "minus" + std::to_string(-v) : std::to_string(v); };
  const Okuma& c = info.param;
  return std::string(c.key) + "_" + number(c.stored) + "_" + (c.reads ? "reads" + number(*c.reads) : "readsNothing");
}

class RecordGuardRanges : public ::testing::TestWithParam<Okuma> {};

TEST_P(RecordGuardRanges, ValuesOutsideTheirKeysRangeNeverReachTheGame) {
  const Okuma& c = GetParam();
  pf::MemoryStore disk;
  // Goes straight into the store below the guard, so only the guard's reading is tested.
  disk.SetRaw(c.key, c.stored);
  std::vector<std::string> lines;
  RecordGuard guard(disk, [&](const std::string& l) { lines.push_back(l); });
  EXPECT_EQ(guard.Find(c.key), c.reads);
  // The second read must give the same answer without adding a second line to the log.
  EXPECT_EQ(guard.Find(c.key), c.reads);
  // A value pulled back to a limit counts as bad too: gold of -5 reads 0 and logs one line, gold
  // of 5000 reads 5000 and logs none.
  EXPECT_EQ(lines.size(), c.reads == std::optional<std::int64_t>(c.stored) ? 0u : 1u) << "one line per bad key";
  EXPECT_EQ(disk.Find(c.key), c.stored) << "reading never rewrites what is stored";
}

constexpr std::int64_t kBig = 9223372036854775807LL;
// Gold out of range moves to the nearest limit, the other keys read as nothing. 4294967396 is 2^32
// + 100: cut to 32 bits it would pass for 100, so the range has to be checked at full width.
INSTANTIATE_TEST_SUITE_P(Table, RecordGuardRanges,
                         ::testing::Values(Okuma{"dil", 4, 4}, Okuma{"dil", 0, 0}, Okuma{"dil", 5, std::nullopt},
                                           Okuma{"dil", -1, std::nullopt}, Okuma{"dil", 2147483648LL, std::nullopt},
                                           Okuma{"altin", 5000, 5000}, Okuma{"altin", INT_MAX, INT_MAX},
                                           Okuma{"altin", kBig, INT_MAX}, Okuma{"altin", 4294967396LL, INT_MAX},
                                           Okuma{"altin", -5, 0}, Okuma{"skor1", 20, 20},
                                           Okuma{"skor3", 21, std::nullopt}, Okuma{"skor8", 4294967396LL, std::nullopt},
                                           Okuma{"skor2", -1, std::nullopt}, Okuma{"level", 8, 8},
                                           Okuma{"level", 0, std::nullopt}, Okuma{"level", 9, std::nullopt},
                                           Okuma{"acikLeveller", 1, 1}, Okuma{"acikLeveller", 100, std::nullopt}),
                         CaseName);

TEST(RecordGuard, ABadLanguageAsksAgainAndKeepsEverythingElse) {
  auto disk = std::make_unique<pf::MemoryStore>();
  // One more than INT_MAX, so it fits no int and is no language code.
  disk->SetRaw("dil", 2147483648LL);
  disk->Set("altin", 5000);
  disk->Set("skor1", 12);
  // The rig takes over the store here and disk is null afterwards; later checks go through
  // o.store.
  GameRig o(1, std::move(disk));
  o.Start();
  EXPECT_EQ(o.Scene(), scene::kLanguages);
  EXPECT_EQ(o.store->Get("altin"), 5000);
  EXPECT_EQ(o.store->Get("skor1"), 12);
  o.Tap("TR");
  EXPECT_EQ(o.store->Get("dil"), 1);
  EXPECT_EQ(o.store->Get("altin"), 5000);
}

TEST(RecordGuard, GoldAtTheTopStaysThereThroughAnswersJokersAndAdverts) {
  LevelRig o(1, INT_MAX);
  // A correct answer pays 2 gold, which has no room left here.
  o.Play(true);
  EXPECT_EQ(o.store->Get("altin"), INT_MAX);
  EXPECT_EQ(o.TextAt("Altin"), std::to_string(INT_MAX));
  o.Tap("OdulluReklam");
  o.ads.rewarded.at(0)->GrantReward(20);
  o.Step();
  EXPECT_EQ(o.store->Get("altin"), INT_MAX);
  o.Tap("SoruGec");
  // The skip takes 50 before its correct answer pays 2, so the gold drops by 48 and this sum never
  // passes INT_MAX.
  EXPECT_EQ(o.store->Get("altin"), INT_MAX - 50 + 2);
  o.Tap("Menü");
  o.Tap("Market");
  // Leaves room for one more, so a reward of 20 has to stop at the limit.
  o.store->Set("altin", INT_MAX - 1);
  o.Tap("Reklam");
  o.ads.rewarded.back()->GrantReward(20);
  o.Step();
  EXPECT_EQ(o.store->Get("altin"), INT_MAX);
}

}  // namespace
