// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/Services.h"
#include "platform/sqlite/DataDirLock.h"

struct sqlite3;
struct sqlite3_stmt;

namespace pf {

// The record on disk: one row per key. A set that can be written is
// committed before it returns; one that meets a lock held by another
// process, or any other refusal, is kept and tried again on later frames,
// so the frame loop never waits more than a few milliseconds. Reads come
// from a copy in memory, so a value whose write failed stays readable for
// the rest of the run.
class SqliteStore : public Store {
 public:
  // Holds `dir` for this process and opens or creates `dir`/record.db in it.
  // A file that is damaged or not this game's record is moved aside, never
  // deleted or written into. Problems are written to `report` (one line
  // each); the store then keeps working in memory when it has to. Returns
  // null, after reporting it, only when another process holds `dir`.
  static std::unique_ptr<SqliteStore> Open(const std::string& dir, std::function<void(const std::string&)> report);
  ~SqliteStore() override;

  std::optional<std::int64_t> Find(std::string_view key) override;
  void Set(std::string_view key, int value) override;
  std::vector<std::pair<std::string, std::int64_t>> All() override;
  void Tick() override;
  std::vector<std::string> Flush(double maxSeconds) override;
  bool persistent() const { return db_ != nullptr; }
  // The path SQLite opens the record by (short for a very long directory).
  const std::string& path() const { return path_; }

 private:
  enum class Outcome { Ok, Refused, Damaged, Foreign, Unreachable };
  SqliteStore() = default;
  Outcome OpenDatabase(std::string& why);
  void OpenAfterAll(Outcome first, const std::string& why);
  void Close();
  int Write(const std::string& key, std::int64_t value);
  // Writes every unsaved value, in one transaction when there are several.
  int SavePending();
  void AfterSave(int rc);
  bool LoadReadOnly();
  // Reads every row of `q` (key, value) into `out`; a value that is not an
  // integer is reported and left out.
  int ReadRows(sqlite3_stmt* q, std::map<std::string, std::int64_t, std::less<>>& out);
  void Report(const std::string& line) {
    if (report_) report_(line);
  }

  DataDirLock lock_;
  std::string path_, shown_;
  std::function<void(const std::string&)> report_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  std::map<std::string, std::int64_t, std::less<>> values_;
  std::set<std::string> unsaved_;  // set in memory while the disk refused them
  int lastError_ = 0;
  int backoff_ = 0, waitTicks_ = 0;  // frames between tries of a lasting failure
};

// $XDG_DATA_HOME/popquiz, else ~/.local/share/popquiz.
std::string DefaultDataDir(const std::string& app);

}  // namespace pf
