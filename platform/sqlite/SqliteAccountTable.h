// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/AccountStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace pf {

// The game-services account kept in the record database, in a table of
// its own (one row per server) over a connection of its own. The file is
// owner-only like the rest of the record; the secret is in no other file.
// Rows are read from a copy in memory, so a row whose write met a lock
// held elsewhere is still the one used, and is written on a later try.
class SqliteAccountTable : public AccountStore {
 public:
  // Never fails: a database that cannot be opened is reported through
  // `report` (one line) and the account then lives in memory only.
  static std::unique_ptr<SqliteAccountTable> Open(const std::string& dbPath,
                                                  std::function<void(const std::string&)> report);
  ~SqliteAccountTable() override;
  SqliteAccountTable(const SqliteAccountTable&) = delete;
  SqliteAccountTable& operator=(const SqliteAccountTable&) = delete;

  AccountRow Load(const std::string& server) override;
  bool Save(const AccountRow& row) override;
  bool Retry() override;
  bool persistent() const { return upsert_ != nullptr; }

 private:
  SqliteAccountTable() = default;
  bool OpenDatabase(std::string& why);
  int Write(const AccountRow& row);  // an SQLite result code
  void Close();
  void Report(const std::string& line) {
    if (report_) report_(line);
  }

  std::string path_;
  std::function<void(const std::string&)> report_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  std::map<std::string, AccountRow> rows_;
  std::map<std::string, AccountRow> unsaved_;
  int lastError_ = 0;
};

}  // namespace pf
