// SPDX-License-Identifier: MIT
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

// The record's file as another program sees it: read and written with
// SQLite directly, beside the game.

inline std::string Oku(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Runs `sql` on the database at `db`, creating it; SQLite's error, or "".
inline std::string Sql(const std::filesystem::path& db, const std::string& sql) {
  sqlite3* h = nullptr;
  std::string error;
  if (sqlite3_open(db.c_str(), &h) != SQLITE_OK) {
    error = h ? sqlite3_errmsg(h) : "cannot open";
  } else {
    char* e = nullptr;
    if (sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &e) != SQLITE_OK) error = e ? e : "error";
    sqlite3_free(e);
  }
  sqlite3_close(h);
  return error;
}

// The first column of the first row of `sql`, or -1.
inline long long Scalar(const std::filesystem::path& db, const std::string& sql) {
  sqlite3* h = nullptr;
  sqlite3_stmt* q = nullptr;
  long long out = -1;
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(h, sql.c_str(), -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW)
    out = sqlite3_column_int64(q, 0);
  sqlite3_finalize(q);
  sqlite3_close(h);
  return out;
}

// Runs `sql` on a database in WAL mode and leaves what it wrote in the
// -wal, as a program that was stopped before its last checkpoint would.
inline std::string SqlInWal(const std::filesystem::path& db, const std::string& sql) {
  sqlite3* h = nullptr;
  std::string error;
  if (sqlite3_open(db.c_str(), &h) != SQLITE_OK) {
    error = h ? sqlite3_errmsg(h) : "cannot open";
  } else {
    sqlite3_db_config(h, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    char* e = nullptr;
    if (sqlite3_exec(h, ("PRAGMA journal_mode=WAL;" + sql).c_str(), nullptr, nullptr, &e) != SQLITE_OK)
      error = e ? e : "error";
    sqlite3_free(e);
  }
  sqlite3_close(h);
  return error;
}

// Every key and value of the record that is on disk now, as the game reads
// it: keys that are text without a NUL.
inline nlohmann::json OnDisk(const std::filesystem::path& db) {
  nlohmann::json out = nlohmann::json::object();
  sqlite3* h = nullptr;
  sqlite3_stmt* q = nullptr;
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(h, "SELECT key, value FROM record WHERE typeof(key) = 'text' AND instr(key, char(0)) = 0", -1,
                         &q, nullptr) == SQLITE_OK)
    while (sqlite3_step(q) == SQLITE_ROW)
      out[reinterpret_cast<const char*>(sqlite3_column_text(q, 0))] = sqlite3_column_int64(q, 1);
  sqlite3_finalize(q);
  sqlite3_close(h);
  return out;
}

// Another process's write transaction on the record, held until released.
// `exclusive`: in exclusive locking mode, which keeps out readers too. `later`:
// taken only by Take(). `ms`: let go by itself that long after it is taken.
// The locks are the process's: any file of the record that the test opens
// and closes without SQLite (Oku) lets go of them too.
class LockHolder {
 public:
  explicit LockHolder(const std::filesystem::path& db, bool exclusive = false, bool later = false, int ms = 0)
      : db_(db), exclusive_(exclusive), ms_(ms) {
    if (!later) Take();
  }
  ~LockHolder() {
    if (releaser_.joinable()) releaser_.join();
    Release();
  }
  void Take() {
    sqlite3_open(db_.c_str(), &h_);
    tutuyor_ = sqlite3_exec(h_, exclusive_ ? "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE",
                            nullptr, nullptr, nullptr) == SQLITE_OK;
    if (ms_ > 0)
      releaser_ = std::thread([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms_));
        Release();
      });
  }
  bool tutuyor() const { return tutuyor_; }
  // Closing lets go of an exclusive mode's lock too.
  void Release() {
    std::lock_guard lock(mutex_);
    if (tutuyor_) sqlite3_exec(h_, "ROLLBACK", nullptr, nullptr, nullptr);
    tutuyor_ = false;
    sqlite3_close(h_);
    h_ = nullptr;
  }

 private:
  std::filesystem::path db_;
  bool exclusive_;
  int ms_;
  std::mutex mutex_;
  std::thread releaser_;
  sqlite3* h_ = nullptr;
  std::atomic<bool> tutuyor_ = false;
};
