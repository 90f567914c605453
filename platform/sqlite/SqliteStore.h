#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/Services.h"

struct sqlite3;
struct sqlite3_stmt;

namespace pf {

// The record on disk: one row per key, each set committed before it
// returns. Reads come from a copy in memory, so a value whose write failed
// stays readable for the rest of the run.
class SqliteStore : public Store {
 public:
  // Opens or creates `dir`/record.db. A file that is not a database is moved
  // aside, never deleted. Problems are written to `report` (one line each);
  // the store then keeps working in memory when it has to.
  static std::unique_ptr<SqliteStore> Open(const std::string& dir, std::function<void(const std::string&)> report);
  ~SqliteStore() override;

  std::optional<std::int64_t> Find(std::string_view key) override;
  void Set(std::string_view key, int value) override;
  std::vector<std::pair<std::string, std::int64_t>> All() override;
  bool persistent() const { return db_ != nullptr; }
  const std::string& path() const { return path_; }

 private:
  SqliteStore() = default;
  bool OpenDatabase(std::string& why);
  void Close();
  int Write(std::string_view key, int value);
  bool LoadReadOnly();
  // Reads every row of `q` (key, value) into `out`; a value that is not an
  // integer is reported and left out.
  int ReadRows(sqlite3_stmt* q, std::map<std::string, std::int64_t, std::less<>>& out);
  void Report(const std::string& line) {
    if (report_) report_(line);
  }

  std::string path_;
  std::function<void(const std::string&)> report_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  std::map<std::string, std::int64_t, std::less<>> values_;
  std::set<std::string> unsaved_;  // set in memory while the disk refused them
  int lastError_ = 0;
};

// $XDG_DATA_HOME/popquiz, else ~/.local/share/popquiz.
std::string DefaultDataDir(const std::string& app);

}  // namespace pf
