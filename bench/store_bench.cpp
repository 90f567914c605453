// SPDX-License-Identifier: MIT
// One set through the game's record against the smallest code that does the
// same on disk: the same file settings, table and upsert, prepared once.
// Each benchmark gets a fresh directory under $TMPDIR (default /tmp).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/sqlite/SqliteScoreTable.h"
#include "platform/sqlite/SqliteStore.h"

namespace {

namespace fs = std::filesystem;

struct TempDir {
  TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/popquiz-bench-XXXXXX";
    if (char* made = mkdtemp(pattern.data())) path = made;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
  std::string path;
};

void BM_SqliteStoreSet(benchmark::State& state) {
  TempDir dir;
  std::string problem;
  auto store = pf::SqliteStore::Open(dir.path, [&](const std::string& line) { problem = line; });
  if (!store->persistent()) {
    state.SkipWithError(("no record on disk: " + problem).c_str());
    return;
  }
  int value = 0;
  for (auto _ : state) store->Set("altin", ++value);
  if (!problem.empty()) state.SkipWithError(problem.c_str());
}

// While another process holds a write transaction on the record: what one
// set costs the frame it is made in (a short wait, then kept for later), and
// what the retry costs each later frame until the lock is gone.
void StoreWhileLocked(benchmark::State& state, bool tick) {
  TempDir dir;
  std::string problem;
  auto store = pf::SqliteStore::Open(dir.path, [&](const std::string& line) { problem = line; });
  if (!store || !store->persistent()) {
    state.SkipWithError(("no record on disk: " + problem).c_str());
    return;
  }
  store->Set("altin", 1);
  sqlite3* other = nullptr;
  sqlite3_open((dir.path + "/record.db").c_str(), &other);
  if (sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    state.SkipWithError("cannot lock the record");
  } else {
    int value = 1;
    store->Set("altin", ++value);
    for (auto _ : state) {
      if (tick) {
        store->Tick();
      } else {
        store->Set("altin", ++value);
      }
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  sqlite3_close(other);
}

void BM_SqliteStoreSetWhileLocked(benchmark::State& state) { StoreWhileLocked(state, false); }
void BM_SqliteStoreTickWhileLocked(benchmark::State& state) { StoreWhileLocked(state, true); }

void BM_BareSqliteUpsert(benchmark::State& state) {
  TempDir dir;
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  const std::string file = dir.path + "/record.db";
  bool ok = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS record(key TEXT PRIMARY KEY, value INTEGER NOT NULL)", nullptr,
                         nullptr, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db,
                               "INSERT INTO record(key, value) VALUES(?1, ?2) "
                               "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                               -1, &upsert, nullptr) == SQLITE_OK;
  if (ok) {
    static constexpr char kKey[] = "altin";
    sqlite3_bind_text(upsert, 1, kKey, int(sizeof kKey - 1), SQLITE_STATIC);
    int value = 0;
    for (auto _ : state) {
      sqlite3_bind_int64(upsert, 2, ++value);
      if (sqlite3_step(upsert) != SQLITE_DONE) ok = false;
      sqlite3_reset(upsert);
    }
  }
  if (!ok) state.SkipWithError(db ? sqlite3_errmsg(db) : "cannot open SQLite");
  sqlite3_finalize(upsert);
  sqlite3_close(db);
}

// Opening a record whose score table holds many boards (one score each, as
// a file full of other players' boards might): the record and its table
// open and close once an iteration. Linear in the boards: the time per
// board stays put as their number doubles.
void BM_OpenWithBoards(benchmark::State& state) {
  TempDir dir;
  const std::string file = dir.path + "/record.db";
  const std::string fill =
      "CREATE TABLE record(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
      "CREATE TABLE scores(id INTEGER PRIMARY KEY, board TEXT NOT NULL, score INTEGER NOT NULL);"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
      std::to_string(state.range(0)) + ") INSERT INTO scores(board, score) SELECT 'board' || i, i FROM n;";
  sqlite3* db = nullptr;
  const bool made = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                    sqlite3_exec(db, fill.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  if (!made) {
    state.SkipWithError("cannot make the record");
    return;
  }
  std::string problem;
  for (auto _ : state) {
    auto store = pf::SqliteStore::Open(dir.path, [&](const std::string& line) { problem = line; });
    auto table = pf::SqliteScoreTable::Open(*store, [&](const std::string& line) { problem = line; });
    benchmark::DoNotOptimize(table->Rows("board1").size());
  }
  if (!problem.empty()) state.SkipWithError(problem.c_str());
  state.counters["per_board"] = benchmark::Counter(
      double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Interleaved repetitions (see scripts/bench.sh) put both under the same
// disk and cache conditions.
BENCHMARK(BM_SqliteStoreSet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareSqliteUpsert)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SqliteStoreSetWhileLocked)->Unit(benchmark::kMicrosecond)->Iterations(40);
BENCHMARK(BM_SqliteStoreTickWhileLocked)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenWithBoards)->Unit(benchmark::kMillisecond)->Arg(12500)->Arg(25000)->Arg(50000)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
