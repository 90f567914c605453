// SPDX-License-Identifier: MIT
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

// The record's file as another program sees it: read and written with
// SQLite directly, beside the game.

inline std::string Oku(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Runs `sql` on the database at `db`, creating it; SQLite's error, or "".
inline std::string Sql(const std::filesystem::path& db, const std::string& sql) {
  sqlite3* h = nullptr;
  std::string hata;
  if (sqlite3_open(db.c_str(), &h) != SQLITE_OK) {
    hata = h ? sqlite3_errmsg(h) : "cannot open";
  } else {
    char* e = nullptr;
    if (sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &e) != SQLITE_OK) hata = e ? e : "error";
    sqlite3_free(e);
  }
  sqlite3_close(h);
  return hata;
}

// Every key and value of the record that is on disk now.
inline nlohmann::json OnDisk(const std::filesystem::path& db) {
  nlohmann::json out = nlohmann::json::object();
  sqlite3* h = nullptr;
  sqlite3_stmt* q = nullptr;
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(h, "SELECT key, value FROM record", -1, &q, nullptr) == SQLITE_OK)
    while (sqlite3_step(q) == SQLITE_ROW)
      out[reinterpret_cast<const char*>(sqlite3_column_text(q, 0))] = sqlite3_column_int64(q, 1);
  sqlite3_finalize(q);
  sqlite3_close(h);
  return out;
}

// Another process's write transaction on the record, held until released.
class LockHolder {
 public:
  explicit LockHolder(const std::filesystem::path& db) {
    sqlite3_open(db.c_str(), &h_);
    tutuyor_ = sqlite3_exec(h_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~LockHolder() {
    Release();
    sqlite3_close(h_);
  }
  bool tutuyor() const { return tutuyor_; }
  void Release() {
    if (tutuyor_) sqlite3_exec(h_, "ROLLBACK", nullptr, nullptr, nullptr);
    tutuyor_ = false;
  }

 private:
  sqlite3* h_ = nullptr;
  bool tutuyor_ = false;
};
