// SPDX-License-Identifier: MIT
// The server is killed with SIGKILL at random moments while players report;
// every report it answered 200 to must be in the database afterwards.
#include <sqlite3.h>

#include <atomic>
#include <random>
#include <thread>

#include "Fixture.h"

namespace srvtest {
namespace {

// SQLite both ways: a commit flushed to disk, and one only handed to the
// kernel, which a kill of the process cannot take back either.
class Kill : public OnBothStores {};
INSTANTIATE_TEST_SUITE_P(Stores, Kill, ::testing::Values(Db::kSqlite, Db::kSqliteNormal, Db::kPostgres), StoreName);

TEST_P(Kill, NoAcknowledgedReportIsLost) {
  const char* env = std::getenv("POPQUIZ_SERVER_KILL_SEED");
  const unsigned seed = env && *env ? unsigned(std::strtoul(env, nullptr, 10)) : 2026u;
  std::printf("server kill test seed %u (set POPQUIZ_SERVER_KILL_SEED to replay)\n", seed);
  std::mt19937 random(seed);
  constexpr int kPlayers = 12;
  const int rounds = GetParam() == Db::kPostgres ? 8 : 12;
  std::vector<Account> players;
  for (int i = 0; i < kPlayers; ++i) players.push_back(NewAccount());
  // The last seq each player had answered 200, and where the next one starts.
  std::vector<std::int64_t> acked(kPlayers, 0), next(kPlayers, 1);
  std::int64_t acknowledged = 0, checked = 0;

  for (int round = 0; round < rounds; ++round) {
    std::atomic<std::int64_t> answered{0};
    std::vector<std::atomic<std::int64_t>> last(kPlayers);
    for (int i = 0; i < kPlayers; ++i) last[i] = acked[i];
    std::vector<std::thread> threads;
    for (int i = 0; i < kPlayers; ++i)
      threads.emplace_back([&, i] {
        Client c(server().port());
        for (std::int64_t seq = next[i];; ++seq) {
          Reply r = c.Report(players[i].secret, seq, seq);
          if (r.status != 200) break;  // killed: the connection is gone
          ASSERT_EQ(r.Json()["reported"], seq);
          last[i] = seq;
          ++answered;
        }
      });
    std::this_thread::sleep_for(std::chrono::milliseconds(20 + random() % 180));
    server().Kill();
    for (auto& t : threads) t.join();
    acknowledged += answered;
    Restart();
    for (int i = 0; i < kPlayers; ++i) {
      acked[i] = last[i];
      if (acked[i] == 0) continue;
      // A seq of 1 is never above what was applied: the answer is the
      // stored state, and nothing changes.
      Reply r = client().Report(players[i].secret, 0, 1);
      ASSERT_EQ(r.status, 200) << r.body;
      const auto stored = r.Json()["reported"].get<std::int64_t>();
      EXPECT_GE(stored, acked[i]) << "round " << round << ", player " << i << " lost acknowledged reports";
      next[i] = std::max(stored, acked[i]) + 1;
      ++checked;
    }
  }
  std::printf("%lld reports acknowledged over %d kills, %lld players' last ones checked\n", (long long)acknowledged,
              rounds, (long long)checked);
  EXPECT_GT(acknowledged, rounds * 10);

  if (GetParam() != Db::kPostgres) {
    server().Kill();
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open_v2(db().substr(7).c_str(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(h, "PRAGMA integrity_check", -1, &q, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)), "ok");
    sqlite3_finalize(q);
    sqlite3_close(h);
  }
}

}  // namespace
}  // namespace srvtest
