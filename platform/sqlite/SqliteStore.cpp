#include "platform/sqlite/SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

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
  s->path_ = (fs::path(dir) / "record.db").string();
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    s->Report("cannot create the data directory " + dir + " (" + ec.message() +
              "); progress is kept in memory for this session only; choose another with --data-dir");
    return s;
  }
  std::string why;
  if (s->OpenDatabase(why)) return s;
  s->Close();
  // Only a file that is present but unreadable as a database is moved aside;
  // a directory we cannot write to is left as it is.
  if (why.rfind("notadb:", 0) == 0) {
    std::string aside = s->path_ + ".bad-" + std::to_string(std::time(nullptr));
    if (std::rename(s->path_.c_str(), aside.c_str()) == 0) {
      for (const char* ext : {"-wal", "-shm"}) std::rename((s->path_ + ext).c_str(), (aside + ext).c_str());
      s->Report("the record " + s->path_ + " is not a valid database (" + why.substr(7) + "); it was moved to " +
                aside + " and a fresh record was started");
      if (s->OpenDatabase(why)) return s;
      s->Close();
    } else {
      s->Report("the record " + s->path_ + " is not a valid database and cannot be moved aside (" +
                std::strerror(errno) + "); progress is kept in memory for this session only");
      return s;
    }
  }
  // A record we may read but not write still carries the player's progress.
  if (::access(s->path_.c_str(), F_OK) == 0 && s->LoadReadOnly()) {
    s->Report("cannot write the record " + s->path_ + " (" + why.substr(why.find(':') + 1) +
              "); its progress is loaded, but new progress is kept for this session only");
    return s;
  }
  s->Report("cannot open the record " + s->path_ + " (" + why.substr(why.find(':') + 1) +
            "); progress is kept in memory for this session only");
  return s;
}

bool SqliteStore::LoadReadOnly() {
  // Without a write-ahead log left over, the file alone is the whole record
  // and can be read as immutable, which needs no shared-memory file beside it.
  struct stat wal {};
  bool walLeft = ::stat((path_ + "-wal").c_str(), &wal) == 0 && wal.st_size > 0;
  std::string uri = "file:";
  for (char c : path_) {
    if (c == '%' || c == '?' || c == '#') {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
      uri += hex;
    } else {
      uri += c;
    }
  }
  uri += walLeft ? "?mode=ro" : "?immutable=1";
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK;
  sqlite3_stmt* q = nullptr;
  ok = ok && sqlite3_prepare_v2(db, "SELECT key, value FROM record", -1, &q, nullptr) == SQLITE_OK;
  std::map<std::string, std::int64_t, std::less<>> read;
  ok = ok && ReadRows(q, read) == SQLITE_DONE;
  sqlite3_finalize(q);
  sqlite3_close(db);
  if (ok) values_ = std::move(read);
  return ok;
}

bool SqliteStore::OpenDatabase(std::string& why) {
  // Create the file ourselves so that it is readable by its owner only.
  if (::access(path_.c_str(), F_OK) != 0) {
    int fd = ::open(path_.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
      why = std::string("io:") + std::strerror(errno);
      return false;
    }
    ::close(fd);
  }
  if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    why = std::string("io:") + (db_ ? sqlite3_errmsg(db_) : "out of memory");
    return false;
  }
  sqlite3_busy_timeout(db_, 2000);
  auto exec = [&](const char* sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
      bool notadb = rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
      why = std::string(notadb ? "notadb:" : "io:") + (err ? err : sqlite3_errstr(rc));
      sqlite3_free(err);
      return false;
    }
    return true;
  };
  if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=NORMAL") ||
      !exec("CREATE TABLE IF NOT EXISTS record(key TEXT PRIMARY KEY, value INTEGER NOT NULL)"))
    return false;
  sqlite3_stmt* q = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, value FROM record", -1, &q, nullptr) != SQLITE_OK) {
    why = std::string("notadb:") + sqlite3_errmsg(db_);
    return false;
  }
  int rc = ReadRows(q, values_);
  sqlite3_finalize(q);
  if (rc != SQLITE_DONE) {
    why = std::string(rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB ? "notadb:" : "io:") + sqlite3_errmsg(db_);
    values_.clear();
    return false;
  }
  if (sqlite3_prepare_v2(db_,
                         "INSERT INTO record(key, value) VALUES(?1, ?2) "
                         "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                         -1, &upsert_, nullptr) != SQLITE_OK) {
    why = std::string("io:") + sqlite3_errmsg(db_);
    return false;
  }
  return true;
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

int SqliteStore::Write(std::string_view key, int value) {
  sqlite3_bind_text(upsert_, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int64(upsert_, 2, value);
  int rc = sqlite3_step(upsert_);
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  return rc;
}

void SqliteStore::Set(std::string_view key, int value) {
  values_[std::string(key)] = value;
  if (!upsert_) return;
  int rc = Write(key, value);
  if (rc != SQLITE_DONE) {
    unsaved_.insert(std::string(key));
    // One line per kind of trouble, not one per answer of a level run.
    if (rc != lastError_)
      Report("cannot save " + std::string(key) + " = " + std::to_string(value) + " to " + path_ + " (" +
             sqlite3_errstr(rc) + "); values are kept for this session and saved again once writing works");
    lastError_ = rc;
    return;
  }
  unsaved_.erase(std::string(key));
  // Writing works again: save what an earlier failure left only in memory.
  for (auto it = unsaved_.begin(); it != unsaved_.end();) {
    if (Write(*it, static_cast<int>(values_[*it])) != SQLITE_DONE) break;
    it = unsaved_.erase(it);
  }
  if (unsaved_.empty()) lastError_ = 0;
}

std::vector<std::pair<std::string, std::int64_t>> SqliteStore::All() { return {values_.begin(), values_.end()}; }

}  // namespace pf
