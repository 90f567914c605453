// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/GameServices.h"
#include "platform/sqlite/SqliteStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace pf {

// Reported scores kept in the record's file, in a table of their own over
// the record's connection, so that the table goes wherever the record goes.
// Rows are read from a copy in memory: a score whose write failed is still
// on the leaderboard for the rest of the run, and is written once the file
// takes it.
class SqliteScoreTable : public ScoreTable, public SqliteStore::Tenant {
 public:
  // Never fails: trouble with the table is reported through `report` (one
  // line), and the scores then stay in memory until the file takes them.
  // The record must outlive the table.
  static std::unique_ptr<SqliteScoreTable> Open(SqliteStore& record, std::function<void(const std::string&)> report);
  ~SqliteScoreTable() override;
  SqliteScoreTable(const SqliteScoreTable&) = delete;
  SqliteScoreTable& operator=(const SqliteScoreTable&) = delete;

  void Append(const std::string& board, std::int64_t score) override;
  std::vector<Row> Rows(const std::string& board) override;
  bool persistent() const;
  void Attach(sqlite3* db, bool fresh) override;
  void Detach() override;

 private:
  explicit SqliteScoreTable(SqliteStore& record) : record_(record) {}
  bool Prepare(sqlite3* db, bool fresh, std::string& why);
  // Prepare, or what to tell of its failure; a lock is tried again later.
  std::string TryPrepare(sqlite3* db, bool fresh);
  // Inserts the rows not yet saved, oldest first, and counts them in
  // `saved`; SQLite's result. SavePending drops what it saved.
  int Insert(std::size_t& saved);
  int SavePending();
  int TrimOnDisk(const std::string& board);  // an SQLite result code
  // Every board over its size at once, in one pass over the rows; the
  // trouble to tell, if any.
  std::string TrimAll();
  void Finalize();
  void Report(const std::string& line) {
    if (report_) report_(line);
  }

  SqliteStore& record_;
  std::function<void(const std::string&)> report_;
  mutable std::mutex mutex_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* trim_ = nullptr;
  int lastError_ = 0;
  std::string trouble_;       // found under the lock, told outside it
  sqlite3* later_ = nullptr;  // attached, but locked out when it was
  bool laterFresh_ = false, toldLater_ = false;
  std::vector<Row> rows_;                                // oldest first
  std::vector<Row> pending_;                             // not yet on disk, oldest first
  std::unordered_map<std::string, std::size_t> counts_;  // rows of each board
};

}  // namespace pf
