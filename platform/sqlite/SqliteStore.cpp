// SPDX-License-Identifier: MIT
#include "platform/sqlite/SqliteStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/sqlite/RecordFile.h"

namespace pf {

namespace fs = std::filesystem;

std::string DefaultDataDir(const std::string& app) {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/" + app;
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/" + app;
  return "./" + app;
}

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& dir, std::function<void(const std::string&)> report) {
  std::unique_ptr<SqliteStore> s(new SqliteStore());
  s->report_ = std::move(report);
  s->path_ = s->shown_ = (fs::path(dir) / "record.db").string();
  std::string why;
  if (!MakePrivateDirs(dir, why)) {
    s->Report("cannot create the data directory " + dir + " (" + why +
              "); progress is kept in memory for this session only; choose another with --data-dir");
    return s;
  }
  switch (s->lock_.Take(dir, why)) {
    case DataDirLock::Result::HeldElsewhere:
      s->Report("the game is already running with the record in " + dir +
                "; play on there, or close it and start again");
      return nullptr;
    case DataDirLock::Result::NotLocked:
      s->Report("cannot keep the record in " + dir + " to this game alone (" + why +
                "); a second copy started now could write over its progress");
      break;
    case DataDirLock::Result::Held: break;
  }
  s->shown_ = s->lock_.dir() + "/record.db";
  s->path_ = s->lock_.PathFor("record.db");
  Outcome first = s->OpenDatabase(why);
  if (first != Outcome::Ok) s->OpenAfterAll(first, why);
  return s;
}

void SqliteStore::OpenAfterAll(Outcome first, const std::string& firstWhy) {
  Close();
  values_.clear();
  std::string why = firstWhy;
  if (first == Outcome::Refused) {
    Report("the record " + shown_ + " cannot be used: " + why +
           "; it is left as it is and progress is kept in memory for this session only; move it away, or choose "
           "another directory with --data-dir");
    return;
  }
  if (first == Outcome::Damaged || first == Outcome::Foreign) {
    std::string what = first == Outcome::Damaged ? " is not a valid database (" + why + ")"
                                                 : " is not this game's record (it holds " + why + ")";
    std::string err;
    auto aside = MoveAside(path_, err);
    if (!aside) {
      Report("the record " + shown_ + what + " and cannot be moved aside (" + err +
             "); it is left as it is and progress is kept in memory for this session only");
      return;
    }
    std::string shownAside = shown_ + aside->substr(path_.size());
    Report("the record " + shown_ + what + "; it was moved to " + shownAside +
           ", as it was, and a fresh record was started");
    if (OpenDatabase(why) == Outcome::Ok) return;
    Close();
    values_.clear();
  }
  // A record we may read but not write still carries the player's progress.
  if (::access(path_.c_str(), F_OK) == 0 && LoadReadOnly()) {
    Report("cannot write the record " + shown_ + " (" + why +
           "); its progress is loaded, but new progress is kept for this session only");
    return;
  }
  Report("cannot open the record " + shown_ + " (" + why + "); progress is kept in memory for this session only");
}

bool SqliteStore::LoadReadOnly() {
  std::string why;
  auto file = InspectRecordFile(path_, why);
  if (!file || !file->present) return false;
  // Without a write-ahead log left over, the file alone is the whole record
  // and can be read as immutable, which needs no shared-memory file beside it.
  std::string uri = FileUri(path_) + (file->walSize > 0 ? "?mode=ro" : "?immutable=1");
  sqlite3* db = OpenRecordDatabase(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, kOpenBusyMs, why);
  if (!db) return false;
  SchemaCheck schema = ClassifySchema(db);
  bool ok = schema.kind == Schema::Empty || schema.kind == Schema::Ours;
  std::map<std::string, std::int64_t, std::less<>> read;
  if (ok && schema.hasRecord) {
    sqlite3_stmt* q = nullptr;
    ok = sqlite3_prepare_v2(db, "SELECT key, value FROM record", -1, &q, nullptr) == SQLITE_OK &&
         ReadRows(q, read) == SQLITE_DONE;
    sqlite3_finalize(q);
  }
  sqlite3_close(db);
  if (ok) values_ = std::move(read);
  return ok;
}

SqliteStore::Outcome SqliteStore::OpenDatabase(std::string& why) {
  auto file = InspectRecordFile(path_, why);
  if (!file) return Outcome::Refused;
  if (file->present && file->size == 0 && file->walSize > 0) {
    // SQLite would take the empty file for a new database and drop the log
    // that holds the progress.
    why = "it is empty, but its write-ahead log is not";
    return Outcome::Damaged;
  }
  if (!file->present && !CreateRecordFile(path_, why)) return Outcome::Unreachable;
  db_ = OpenRecordDatabase(path_, SQLITE_OPEN_READWRITE, kOpenBusyMs, why);
  if (!db_) return Outcome::Unreachable;
  // Looked at before anything is written: another program's database, or a
  // record of another shape, is never changed.
  SchemaCheck schema = ClassifySchema(db_);
  if (schema.kind == Schema::Unreadable) {
    why = schema.what;
    return IsDamage(schema.error) ? Outcome::Damaged : Outcome::Unreachable;
  }
  if (schema.kind == Schema::Foreign) {
    why = schema.what;
    return Outcome::Foreign;
  }
  auto failed = [&](int rc) {
    why = sqlite3_errmsg(db_);
    return IsDamage(rc) ? Outcome::Damaged : Outcome::Unreachable;
  };
  for (const char* sql :
       {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", schema.hasRecord ? "" : kRecordTableSql})
    if (int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK) return failed(rc);
  sqlite3_stmt* q = nullptr;
  if (int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM record", -1, &q, nullptr); rc != SQLITE_OK)
    return failed(rc);
  int rc = ReadRows(q, values_);
  sqlite3_finalize(q);
  if (rc != SQLITE_DONE) return failed(rc);
  if (rc = sqlite3_prepare_v2(db_,
                              "INSERT INTO record(key, value) VALUES(?1, ?2) "
                              "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                              -1, &upsert_, nullptr);
      rc != SQLITE_OK)
    return failed(rc);
  sqlite3_busy_timeout(db_, kBusyMs);
  return Outcome::Ok;
}

int SqliteStore::ReadRows(sqlite3_stmt* q, std::map<std::string, std::int64_t, std::less<>>& out) {
  int rc;
  while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
    auto* k = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
    if (!k) continue;
    // The column is declared INTEGER, but SQLite keeps whatever another
    // program stored: text, a real, a blob. None of them is a value of ours.
    if (sqlite3_column_type(q, 1) != SQLITE_INTEGER) {
      Report(std::string("the record's value of ") + k + " is not an integer; it is ignored");
      continue;
    }
    out[k] = sqlite3_column_int64(q, 1);
  }
  return rc;
}

void SqliteStore::Close() {
  if (upsert_) sqlite3_finalize(upsert_);
  upsert_ = nullptr;
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

SqliteStore::~SqliteStore() { Close(); }

std::optional<std::int64_t> SqliteStore::Find(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

int SqliteStore::Write(const std::string& key, std::int64_t value) {
  sqlite3_bind_text(upsert_, 1, key.data(), int(key.size()), SQLITE_STATIC);
  sqlite3_bind_int64(upsert_, 2, value);
  int rc = sqlite3_step(upsert_);
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  return rc;
}

int SqliteStore::SavePending() {
  if (unsaved_.size() == 1) return Write(*unsaved_.begin(), values_[*unsaved_.begin()]);
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return rc;
  for (auto& k : unsaved_)
    if ((rc = Write(k, values_[k])) != SQLITE_DONE) break;
  if (rc == SQLITE_DONE) {
    int commit = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    rc = commit == SQLITE_OK ? SQLITE_DONE : commit;
  }
  if (rc != SQLITE_DONE && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return rc;
}

void SqliteStore::AfterSave(int rc) {
  if (rc == SQLITE_DONE) {
    unsaved_.clear();
    backoff_ = waitTicks_ = 0;
    if (lastError_) Report("the record " + shown_ + " takes writes again; every value is saved");
    lastError_ = 0;
    return;
  }
  int primary = rc & 0xff;
  // A lock held elsewhere is met again next frame, since trying costs
  // nothing; other trouble is tried less and less often.
  backoff_ = primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? 0 : std::min(std::max(1, backoff_ * 2), 64);
  waitTicks_ = backoff_;
  // One line per kind of trouble, not one per answer of a level run.
  if (primary != lastError_) {
    std::string keys;
    for (auto& k : unsaved_) keys += (keys.empty() ? "" : ", ") + k + " = " + std::to_string(values_[k]);
    Report("cannot save " + keys + " to " + shown_ + " (" + sqlite3_errstr(rc) +
           "); values are kept for this session and saved as soon as writing works");
  }
  lastError_ = primary;
}

void SqliteStore::Set(std::string_view key, int value) {
  std::string k(key);
  values_[k] = value;
  if (!upsert_) return;
  unsaved_.insert(std::move(k));
  AfterSave(SavePending());
}

void SqliteStore::Tick() {
  if (unsaved_.empty()) return;
  if (waitTicks_ > 0) {
    --waitTicks_;
    return;
  }
  // No waiting inside a frame: a lock still held is met again next frame.
  sqlite3_busy_timeout(db_, 0);
  int rc = SavePending();
  sqlite3_busy_timeout(db_, kBusyMs);
  AfterSave(rc);
}

std::vector<std::string> SqliteStore::Flush(double maxSeconds) {
  using Clock = std::chrono::steady_clock;
  const auto deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(maxSeconds));
  while (!unsaved_.empty()) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // SQLite itself waits out a lock, up to the time that is left.
    sqlite3_busy_timeout(db_, int(std::clamp<long long>(left, 0, 60000)));
    AfterSave(SavePending());
    if (unsaved_.empty() || Clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min<long long>(20, left)));
  }
  if (db_) sqlite3_busy_timeout(db_, kBusyMs);
  return {unsaved_.begin(), unsaved_.end()};
}

std::vector<std::pair<std::string, std::int64_t>> SqliteStore::All() { return {values_.begin(), values_.end()}; }

}  // namespace pf
