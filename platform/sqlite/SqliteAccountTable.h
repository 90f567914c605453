// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/AccountStore.h"
#include "platform/sqlite/SqliteStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace pf {

// The game-services account kept in the record's file, in a table of its
// own (one row per server) over the record's connection, so that it goes
// wherever the record goes; the file is the owner's alone, and the secret
// is in no other. Rows are read from a copy in memory, so a row whose write
// met a lock held elsewhere is still the one used, and is written on a
// later try.
class SqliteAccountTable : public AccountStore, public SqliteStore::Tenant {
 public:
  // Never fails: trouble is reported through `report` (one line, never the
  // secret), and the account then lives in memory until the file takes it.
  // The record must outlive the table.
  static std::unique_ptr<SqliteAccountTable> Open(SqliteStore& record, std::function<void(const std::string&)> report);
  ~SqliteAccountTable() override;
  SqliteAccountTable(const SqliteAccountTable&) = delete;
  SqliteAccountTable& operator=(const SqliteAccountTable&) = delete;

  AccountRow Load(const std::string& server) override;
  bool Save(const AccountRow& row) override;
  bool Retry() override;
  bool persistent() const { return upsert_ != nullptr; }
  void Attach(sqlite3* db, bool fresh) override;
  void Detach() override;

 private:
  explicit SqliteAccountTable(SqliteStore& record) : record_(record) {}
  bool Prepare(sqlite3* db, bool fresh, std::string& why);
  int Write(const AccountRow& row);  // an SQLite result code
  void Finalize();
  void Report(const std::string& line) {
    if (report_) report_(line);
  }

  SqliteStore& record_;
  std::function<void(const std::string&)> report_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3* later_ = nullptr;  // attached, but locked out when it was
  bool laterFresh_ = false;
  std::map<std::string, AccountRow> rows_;
  std::map<std::string, AccountRow> unsaved_;
  int lastError_ = 0;
};

}  // namespace pf
