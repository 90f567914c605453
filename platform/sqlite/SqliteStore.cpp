// SPDX-License-Identifier: MIT
#include "platform/sqlite/SqliteStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/sqlite/RecordFile.h"

namespace pf {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// How long the game waits, before its first frame, for a record that
// another program keeps it from even reading: a lock of a second or two
// passes, and the game starts on the player's progress.
constexpr double kReadWaitSeconds = 5;
constexpr int kReadWaitStepMs = 50;

bool IsLock(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// A key another program stored as it should not have been, as a line can show
// it: a blob as X'..', text (with a NUL in it) quoted with its odd bytes as
// \xNN, a number as it is.
std::string Printable(sqlite3_stmt* q, int column) {
  const int type = sqlite3_column_type(q, column);
  if (type == SQLITE_NULL) return "NULL";
  if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
    return reinterpret_cast<const char*>(sqlite3_column_text(q, column));
  const bool blob = type == SQLITE_BLOB;
  const auto* bytes = static_cast<const unsigned char*>(
      blob ? sqlite3_column_blob(q, column) : static_cast<const void*>(sqlite3_column_text(q, column)));
  const int n = sqlite3_column_bytes(q, column);
  constexpr int kShown = 24;
  std::string out = blob ? "X'" : "'";
  for (int i = 0; i < std::min(n, kShown); ++i) {
    char hex[8];
    if (blob) {
      std::snprintf(hex, sizeof hex, "%02X", bytes[i]);
    } else if (bytes[i] < 0x20 || bytes[i] == 0x7f || bytes[i] == '\\' || bytes[i] == '\'') {
      std::snprintf(hex, sizeof hex, "\\x%02x", bytes[i]);
    } else {
      hex[0] = char(bytes[i]);
      hex[1] = 0;
    }
    out += hex;
  }
  return out + (n > kShown ? "…'" : "'");
}

std::optional<std::string> AbsoluteFromEnv(const char* name, std::vector<std::string>& ignored) {
  const char* v = std::getenv(name);
  if (!v || !*v) return std::nullopt;
  if (v[0] == '/') return std::string(v);
  ignored.push_back(std::string(name) + " (" + v + ")");
  return std::nullopt;
}

}  // namespace

std::string DefaultDataDir(const std::string& app, const std::function<void(const std::string&)>& report) {
  std::vector<std::string> ignored;
  std::string dir;
  if (auto xdg = AbsoluteFromEnv("XDG_DATA_HOME", ignored)) {
    dir = *xdg + "/" + app;
  } else {
    std::optional<std::string> home = AbsoluteFromEnv("HOME", ignored);
    if (!home)
      if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') home = pw->pw_dir;
    if (home) dir = *home + "/.local/share/" + app;
  }
  std::string what;
  for (auto& i : ignored) what += (what.empty() ? "" : " and ") + i;
  const char* verb = ignored.size() > 1 ? " are not absolute paths, so they are ignored"
                                        : " is not an absolute path, so it is ignored";
  if (dir.empty())
    report((what.empty() ? std::string("neither XDG_DATA_HOME nor HOME is set") : what + verb) +
           ", and no absolute place is left for the record; progress is kept in memory for this session only; "
           "choose a place with --data-dir");
  else if (!ignored.empty())
    report(what + verb + "; the record is kept in " + dir);
  return dir;
}

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& dir, std::function<void(const std::string&)> report) {
  std::unique_ptr<SqliteStore> s(new SqliteStore());
  s->report_ = std::move(report);
  // No place for it, which was said where the place was looked for.
  if (dir.empty()) return s;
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
  const Outcome first = s->Connect(kOpenBusyMs, why);
  if (first == Outcome::HeldElsewhere) {
    s->Report("the game is already running with this record: " + s->shown_ +
              " is the file another copy plays on; play on there, or close it and start again");
    return nullptr;
  }
  if (first == Outcome::Ok)
    s->Adopt();
  else
    s->StartLate(first, why);
  return s;
}

std::string SqliteStore::Shown(const std::string& sqlitePath) const {
  return shown_ + sqlitePath.substr(std::min(path_.size(), sqlitePath.size()));
}

SqliteStore::Outcome SqliteStore::Connect(int busyMs, std::string& why) {
  busy_ = false;
  auto file = InspectRecordFile(path_, why);
  if (!file) return Outcome::Refused;
  if (!file->present && (file->walSize > 0 || file->journalSize > 0)) {
    // SQLite would make a fresh database and delete the log, which holds
    // the progress that never reached the database.
    if (!MoveAsideAndTell(file->walSize > 0 ? "write-ahead log" : "rollback journal")) {
      why = "a log of it is there without it, and cannot be moved aside";
      return Outcome::Refused;
    }
  }
  if (file->present && file->size == 0 && file->walSize > 0) {
    // The same, for an empty file beside its log.
    why = "it is empty, but its write-ahead log is not";
    return Outcome::Damaged;
  }
  if (file->present && file->size > 0) {
    // Looked at alone first: a -wal beside another program's database may
    // be the game's, and is then never applied to it.
    SchemaCheck alone = ClassifyFileAlone(path_);
    if (alone.kind == Schema::Foreign) {
      why = alone.what;
      return Outcome::Foreign;
    }
    // What the file alone cannot show, its -wal may (a checkpoint cut
    // short): then the two together say what it is.
    if (alone.kind == Schema::Unreadable && IsDamage(alone.error) && file->walSize == 0) {
      why = alone.what;
      return Outcome::Damaged;
    }
  }
  fresh_ = !file->present;
  if (fresh_ && !CreateRecordFile(path_, why)) return Outcome::Later;
  // A file another copy holds is not opened at all. One that cannot be
  // held (a file system without locks) is SQLite's to open or refuse.
  if (lock_.TakeFile("record.db", why) == DataDirLock::Result::HeldElsewhere) return Outcome::HeldElsewhere;
  db_ = OpenRecordDatabase(path_, SQLITE_OPEN_READWRITE, busyMs, why);
  if (!db_) {
    lock_.ReleaseFile();
    return Outcome::Later;
  }
  // Until the file is known to be the game's, closing it never checkpoints:
  // another program's log is left as it was found.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  const Outcome o = ConnectedFile(why);
  if (o != Outcome::Ok) Close();
  return o;
}

SqliteStore::Outcome SqliteStore::ConnectedFile(std::string& why) {
  // SQLite opens a file it may not write read-only, and says so only when
  // a write fails.
  if (sqlite3_db_readonly(db_, "main") == 1) {
    why = "it is read-only";
    return Outcome::Later;
  }
  // Looked at before anything is written: another program's database, or a
  // record of another shape, is never changed.
  SchemaCheck schema = ClassifySchema(db_);
  if (schema.kind == Schema::Unreadable) {
    why = schema.what;
    busy_ = IsLock(schema.error);
    return IsDamage(schema.error) ? Outcome::Damaged : Outcome::Later;
  }
  if (schema.kind == Schema::Foreign) {
    why = schema.what;
    return Outcome::Foreign;
  }
  auto failed = [&](int rc) {
    why = sqlite3_errmsg(db_);
    busy_ = IsLock(rc);
    return IsDamage(rc) ? Outcome::Damaged : Outcome::Later;
  };
  for (const char* sql :
       {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", schema.Has("record") ? "" : kRecordTableSql})
    if (int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK) return failed(rc);
  disk_.clear();
  sqlite3_stmt* q = nullptr;
  if (int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM record", -1, &q, nullptr); rc != SQLITE_OK)
    return failed(rc);
  int rc = ReadRows(q, disk_);
  sqlite3_finalize(q);
  if (rc != SQLITE_DONE) return failed(rc);
  if (rc = sqlite3_prepare_v2(db_,
                              "INSERT INTO record(key, value) VALUES(?1, ?2) "
                              "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                              -1, &upsert_, nullptr);
      rc != SQLITE_OK)
    return failed(rc);
  // The file SQLite opened is the one held, not one put there meanwhile.
  if (!lock_.FileStillThere()) {
    why = "it was replaced while it was being opened";
    return Outcome::Later;
  }
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  // The -wal is open now, since the rows were read through it.
  struct stat wal {};
  haveWal_ = ::lstat((shown_ + "-wal").c_str(), &wal) == 0;
  walDev_ = wal.st_dev;
  walIno_ = wal.st_ino;
  sqlite3_busy_timeout(db_, kBusyMs);
  return Outcome::Ok;
}

void SqliteStore::Adopt() {
  const bool late = retry_, wasUnread = unread_;
  if (fresh_) {
    // Nothing was on disk: every value of the session belongs there.
    for (auto& [k, v] : values_) unsaved_.insert(k);
  } else if (unread_) {
    // What the session did without the record was done on nothing; the
    // record's own values stand.
    values_ = std::move(disk_);
    unsaved_.clear();
  } else {
    for (const auto& k : unsaved_) disk_[k] = values_[k];
    values_ = std::move(disk_);
  }
  disk_.clear();
  retry_ = unread_ = false;
  backoff_ = waitTicks_ = 0;
  lastError_ = 0;
  for (Tenant* t : tenants_) t->Attach(db_, fresh_);
  if (late && !wasUnread) Report("the record " + shown_ + " takes writes again; every value is saved");
  if (!unsaved_.empty()) AfterSave(SavePending());
  if (wasUnread) {
    Report("the record " + shown_ +
           " can be read now; the game goes on from it, and what was played without it is not saved");
    if (onReload) onReload();
  }
}

bool SqliteStore::MoveAsideAndTell(const std::string& what) {
  std::string err;
  auto aside = MoveAside(path_, err);
  const bool logOnly = what == "write-ahead log" || what == "rollback journal";
  if (!aside) {
    // Said once, however often the record is tried for again.
    if (reported_.insert("\x02" + what).second)
      Report("the record " + shown_ + (logOnly ? " is missing, but its " + what + " is there," : what) +
             " and cannot be moved aside (" + err +
             "); it is left as it is and progress is kept in memory for this session only");
    return false;
  }
  if (logOnly)
    Report("the record " + shown_ + " is missing, but its " + what + " is there; it was moved to " + Shown(*aside) +
           (what == "write-ahead log" ? "-wal" : "-journal") + ", as it was, and a fresh record was started");
  else
    Report("the record " + shown_ + what + "; it was moved to " + Shown(*aside) +
           ", as it was, and a fresh record was started");
  return true;
}

void SqliteStore::StartLate(Outcome first, const std::string& firstWhy) {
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
    if (!MoveAsideAndTell(what)) return;
    first = Connect(kOpenBusyMs, why);
    if (first == Outcome::Ok) return Adopt();
    // A fresh file that will not do either is not moved aside again and again.
    if (first != Outcome::Later) {
      Report("cannot open the record " + shown_ + " (" + why + "); progress is kept in memory for this session only");
      return;
    }
  }
  // A lock, a read-only file or directory, or a record that cannot be made
  // yet: the session goes on in memory and the record is tried for again.
  retry_ = true;
  if (LoadReadOnly(kBusyMs)) {
    Report(busy_ ? "the record " + shown_ + " is locked by another program (" + why +
                       "); its progress is loaded, and new progress is saved as soon as the lock is gone"
                 : "cannot write the record " + shown_ + " (" + why +
                       "); its progress is loaded, and new progress is saved as soon as it can be written");
    return;
  }
  if (busy_ && WaitToRead(why)) return;
  struct stat st {};
  unread_ = ::lstat(shown_.c_str(), &st) == 0;
  Report(unread_ ? "cannot read the record " + shown_ + " (" + why +
                       "); the game starts without it, and goes on from it as soon as it can be read (what is "
                       "played until then is not saved)"
                 : "cannot open the record " + shown_ + " (" + why +
                       "); progress is kept in memory, and saved as soon as the record can be written");
}

bool SqliteStore::WaitToRead(std::string& why) {
  Report("waiting for the record " + shown_ + ", which another program holds (" + why + "), for up to " +
         std::to_string(int(kReadWaitSeconds)) + " seconds");
  const auto deadline = Clock::now() + std::chrono::milliseconds(int(kReadWaitSeconds * 1000));
  while (Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kReadWaitStepMs));
    const Outcome o = Connect(kReadWaitStepMs, why);
    if (o == Outcome::Ok) {
      retry_ = false;  // as if it had opened at once
      Adopt();
      return true;
    }
    if (o != Outcome::Later) break;
    if (LoadReadOnly(kBusyMs)) {
      // The lock may have gone between the two looks: then the record is
      // the session's at once, and there is nothing to tell.
      if (Connect(0, why) == Outcome::Ok) {
        retry_ = false;
        Adopt();
        return true;
      }
      Report("the record " + shown_ + " is locked by another program (" + why +
             "); its progress is loaded, and new progress is saved as soon as the lock is gone");
      return true;
    }
    if (!busy_) break;
  }
  return false;
}

void SqliteStore::TryAgain() {
  if (waitTicks_ > 0) {
    --waitTicks_;
    return;
  }
  std::string why;
  const Outcome o = Connect(0, why);
  if (o == Outcome::Ok) return Adopt();
  // Something put in the record's place meanwhile is kept, and the record
  // then made anew.
  if (o == Outcome::Damaged || o == Outcome::Foreign) {
    if (!MoveAsideAndTell(o == Outcome::Damaged ? " is not a valid database (" + why + ")"
                                                : " is not this game's record (it holds " + why + ")")) {
      retry_ = false;
      return;
    }
    for (auto& [k, v] : values_) unsaved_.insert(k);
  }
  // A lock is met again soon; other trouble less and less often.
  backoff_ = busy_ ? 1 : std::min(std::max(1, backoff_ * 2), 64);
  waitTicks_ = backoff_;
}

void SqliteStore::Renew() {
  struct stat st {};
  const bool replaced = ::lstat(shown_.c_str(), &st) == 0;
  // The log at the path, when it is this connection's, goes with its file:
  // SQLite checkpoints it there and removes it. Any other is left alone.
  struct stat wal {};
  const bool ownLog =
      haveWal_ && ::lstat((shown_ + "-wal").c_str(), &wal) == 0 && wal.st_dev == walDev_ && wal.st_ino == walIno_;
  if (!ownLog) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  Close();
  // SQLite will not checkpoint into a file that was removed, and leaves its
  // log and the log's index; every value in them is in memory and is
  // written anew below.
  if (ownLog && ::lstat((shown_ + "-wal").c_str(), &wal) == 0 && wal.st_dev == walDev_ && wal.st_ino == walIno_) {
    ::unlink((shown_ + "-wal").c_str());
    ::unlink((shown_ + "-shm").c_str());
  }
  for (auto& [k, v] : values_) unsaved_.insert(k);
  const std::string gone = "the record " + shown_ +
                           (replaced ? " was replaced by another file while the game ran"
                                     : " was removed while the game ran (or its directory was, or was moved)");
  std::string why, note;
  if (MakePrivateDirs(lock_.dir(), why)) {
    lock_.Reopen();
    path_ = lock_.PathFor("record.db");
    if (replaced) {
      std::string err;
      if (auto aside = MoveAside(path_, err))
        note = "; that file was moved to " + Shown(*aside) + ", as it was,";
      else
        why = "the file in its place cannot be moved aside: " + err;
    }
    if (why.empty()) {
      const Outcome o = Connect(kBusyMs, why);
      if (o == Outcome::Ok) {
        Adopt();
        Report(gone + note + (note.empty() ? "; it" : " and the record") +
               " was written anew with all of this session's progress");
        return;
      }
    }
  }
  retry_ = true;
  Report(gone + note + " and cannot be written anew (" + why +
         "); progress is kept for this session and saved as soon as it can be written");
}

bool SqliteStore::LoadReadOnly(int busyMs) {
  std::string why;
  auto file = InspectRecordFile(path_, why);
  if (!file || !file->present) return false;
  // Without a write-ahead log left over, the file alone is the whole record
  // and can be read as immutable, which needs no shared-memory file beside it.
  std::string uri = FileUri(path_) + (file->walSize > 0 ? "?mode=ro" : "?immutable=1");
  sqlite3* db = OpenRecordDatabase(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, busyMs, why);
  if (!db) return false;
  SchemaCheck schema = ClassifySchema(db);
  bool ok = schema.kind == Schema::Empty || schema.kind == Schema::Ours;
  std::map<std::string, std::int64_t, std::less<>> read;
  if (ok && schema.Has("record")) {
    sqlite3_stmt* q = nullptr;
    ok = sqlite3_prepare_v2(db, "SELECT key, value FROM record", -1, &q, nullptr) == SQLITE_OK &&
         ReadRows(q, read) == SQLITE_DONE;
    sqlite3_finalize(q);
  }
  sqlite3_close(db);
  if (ok) values_ = std::move(read);
  return ok;
}

int SqliteStore::ReadRows(sqlite3_stmt* q, std::map<std::string, std::int64_t, std::less<>>& out) {
  int rc;
  std::vector<std::string> odd;
  while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
    // A key is compared as what it is: text without a NUL in it. A blob or
    // a text cut by a NUL that reads like one of ours is another key, and
    // must not stand in for it.
    const auto* k = sqlite3_column_type(q, 0) == SQLITE_TEXT ? sqlite3_column_text(q, 0) : nullptr;
    const int n = sqlite3_column_bytes(q, 0);
    if (!k || std::memchr(k, 0, std::size_t(n))) {
      odd.push_back(Printable(q, 0));
      continue;
    }
    const std::string key(reinterpret_cast<const char*>(k), std::size_t(n));
    // The column is declared INTEGER, but SQLite keeps whatever another
    // program stored: text, a real, a blob. None of them is a value of ours.
    if (sqlite3_column_type(q, 1) != SQLITE_INTEGER) {
      if (reported_.insert(key).second) Report("the record's value of " + key + " is not an integer; it is ignored");
      continue;
    }
    out[key] = sqlite3_column_int64(q, 1);
  }
  std::string list;
  for (const auto& o : odd)
    if (reported_.insert("\x01" + o).second) list += (list.empty() ? "" : ", ") + o;
  if (!list.empty())
    Report("the record holds keys that are not plain text (" + list + "); they are ignored, and left as they are");
  return rc;
}

void SqliteStore::Close() {
  if (db_)
    for (Tenant* t : tenants_) t->Detach();
  if (upsert_) sqlite3_finalize(upsert_);
  upsert_ = nullptr;
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  lock_.ReleaseFile();
  haveWal_ = false;
}

SqliteStore::~SqliteStore() { Close(); }

void SqliteStore::AddTenant(Tenant& tenant) {
  tenants_.push_back(&tenant);
  if (db_) tenant.Attach(db_, false);
}

void SqliteStore::RemoveTenant(Tenant& tenant) {
  if (db_) tenant.Detach();
  std::erase(tenants_, &tenant);
}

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
  backoff_ = IsLock(rc) ? 0 : std::min(std::max(1, backoff_ * 2), 64);
  waitTicks_ = backoff_;
  // One line per kind of trouble, not one per answer of a level run.
  if (primary != lastError_) {
    std::string keys;
    for (auto& k : unsaved_) keys += (keys.empty() ? "" : ", ") + k + " = " + std::to_string(values_[k]);
    Report("cannot save " + keys + " to " + shown_ + " (" + sqlite3_errstr(rc) +
           "); values are kept for this session and saved as soon as writing works");
  }
  lastError_ = primary;
  // A file or a file system that turned read-only keeps this connection so
  // for good: writing works again only through a new one.
  if (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN) {
    Close();
    retry_ = true;
  }
}

void SqliteStore::Set(std::string_view key, int value) {
  std::string k(key);
  values_[k] = value;
  if (!db_) {
    if (retry_) unsaved_.insert(std::move(k));
    return;
  }
  unsaved_.insert(std::move(k));
  if (!lock_.FileStillThere()) return Renew();
  AfterSave(SavePending());
}

void SqliteStore::Tick() {
  if (!db_) {
    if (retry_) TryAgain();
    return;
  }
  // A stat a frame: the record is found gone at once, not at the next write.
  if (!lock_.FileStillThere()) return Renew();
  if (unsaved_.empty()) return;
  if (waitTicks_ > 0) {
    --waitTicks_;
    return;
  }
  // No waiting inside a frame: a lock still held is met again next frame.
  sqlite3_busy_timeout(db_, 0);
  int rc = SavePending();
  if (db_) sqlite3_busy_timeout(db_, kBusyMs);
  AfterSave(rc);
}

std::vector<std::string> SqliteStore::Flush(double maxSeconds) {
  const auto deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(maxSeconds));
  // What was set on a record that could never be read stays unsaved.
  while (!unsaved_.empty() && !unread_) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    const int wait = int(std::clamp<long long>(left, 0, 60000));
    if (!db_) {
      if (!retry_) break;
      std::string why;
      // SQLite itself waits out a lock, up to the time that is left.
      if (Connect(wait, why) == Outcome::Ok) {
        Adopt();
        continue;
      }
      // A lock may pass in these seconds; a read-only file will not.
      if (!busy_ || Clock::now() >= deadline) break;
    } else if (!lock_.FileStillThere()) {
      Renew();
      continue;
    } else {
      sqlite3_busy_timeout(db_, wait);
      AfterSave(SavePending());
      if (unsaved_.empty() || Clock::now() >= deadline) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min<long long>(20, std::max<long long>(left, 0))));
  }
  if (db_) sqlite3_busy_timeout(db_, kBusyMs);
  return {unsaved_.begin(), unsaved_.end()};
}

std::vector<std::pair<std::string, std::int64_t>> SqliteStore::All() { return {values_.begin(), values_.end()}; }

}  // namespace pf
