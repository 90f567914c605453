// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/GameServices.h"

struct sqlite3;
struct sqlite3_stmt;

namespace pf {

// Reported scores kept in the record database, in a table of their own and
// over a connection of their own, so the record's connection is left alone.
// Rows are read from a copy in memory: a score whose write failed is still
// on the leaderboard for the rest of the run.
class SqliteScoreTable : public ScoreTable {
 public:
  // Never fails: a database that cannot be opened is reported through
  // `report` (one line) and the table then lives in memory only.
  static std::unique_ptr<SqliteScoreTable> Open(const std::string& dbPath,
                                                std::function<void(const std::string&)> report);
  ~SqliteScoreTable() override;
  SqliteScoreTable(const SqliteScoreTable&) = delete;
  SqliteScoreTable& operator=(const SqliteScoreTable&) = delete;

  void Append(const std::string& board, std::int64_t score) override;
  std::vector<Row> Rows(const std::string& board) override;
  bool persistent() const;
  const std::string& path() const { return path_; }

 private:
  SqliteScoreTable() = default;
  bool OpenDatabase(std::string& why);
  // Inserts the rows not yet saved, oldest first; SQLite's result.
  int SavePending();
  int TrimOnDisk(const std::string& board);  // an SQLite result code
  void TrimAll();
  void Close();
  void Report(const std::string& line) {
    if (report_) report_(line);
  }

  std::string path_;
  std::function<void(const std::string&)> report_;
  mutable std::mutex mutex_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* trim_ = nullptr;
  int lastError_ = 0;
  std::vector<Row> rows_;     // oldest first
  std::vector<Row> pending_;  // not yet on disk, oldest first
};

}  // namespace pf
