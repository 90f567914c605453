// SPDX-License-Identifier: MIT
#include "platform/sqlite/SqliteScoreTable.h"

#include <sqlite3.h>

#include <algorithm>

#include "platform/sqlite/RecordFile.h"

namespace pf {

std::unique_ptr<SqliteScoreTable> SqliteScoreTable::Open(const std::string& dbPath,
                                                         std::function<void(const std::string&)> report) {
  std::unique_ptr<SqliteScoreTable> t(new SqliteScoreTable());
  t->path_ = dbPath;
  t->report_ = std::move(report);
  std::string why;
  if (!t->OpenDatabase(why)) {
    t->Close();
    t->rows_.clear();
    t->Report("cannot open the score table in " + dbPath + " (" + why +
              "); reported scores are kept in memory for this session only");
  } else {
    // A file from before tables were trimmed is trimmed now.
    t->TrimAll();
  }
  return t;
}

bool SqliteScoreTable::OpenDatabase(std::string& why) {
  db_ = OpenBesideRecord(path_, kScoresTableSql, &SchemaCheck::hasScores, why);
  if (!db_) return false;
  sqlite3_stmt* q = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT board, score FROM scores ORDER BY id", -1, &q, nullptr) != SQLITE_OK) {
    why = sqlite3_errmsg(db_);
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
    auto* board = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
    rows_.push_back({board ? board : "", sqlite3_column_int64(q, 1)});
  }
  sqlite3_finalize(q);
  if (rc != SQLITE_DONE) {
    why = sqlite3_errmsg(db_);
    return false;
  }
  if (sqlite3_prepare_v2(db_, "INSERT INTO scores(board, score) VALUES(?1, ?2)", -1, &insert_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_,
                         "DELETE FROM scores WHERE board = ?1"
                         " AND id NOT IN (SELECT id FROM scores WHERE board = ?1 ORDER BY id DESC LIMIT ?2)"
                         " AND id <> (SELECT id FROM scores WHERE board = ?1 ORDER BY score DESC, id LIMIT 1)",
                         -1, &trim_, nullptr) != SQLITE_OK) {
    why = sqlite3_errmsg(db_);
    return false;
  }
  // Reports come on the main thread: a lock held elsewhere must not stall it.
  sqlite3_busy_timeout(db_, kBusyMs);
  return true;
}

int SqliteScoreTable::SavePending() {
  int rc = SQLITE_DONE;
  while (!pending_.empty()) {
    const Row& r = pending_.front();
    sqlite3_bind_text(insert_, 1, r.board.data(), int(r.board.size()), SQLITE_STATIC);
    sqlite3_bind_int64(insert_, 2, r.score);
    rc = sqlite3_step(insert_);
    sqlite3_reset(insert_);
    sqlite3_clear_bindings(insert_);
    if (rc != SQLITE_DONE) break;
    pending_.erase(pending_.begin());
  }
  return rc;
}

void SqliteScoreTable::TrimAll() {
  std::vector<std::string> boards;
  for (const Row& r : rows_)
    if (std::find(boards.begin(), boards.end(), r.board) == boards.end()) boards.push_back(r.board);
  for (const std::string& b : boards)
    if (int rc = Trim(rows_, b) ? TrimOnDisk(b) : SQLITE_DONE; rc != SQLITE_DONE)
      Report("cannot drop the old scores of " + b + " from " + path_ + " (" + sqlite3_errstr(rc) +
             "); they stay on disk");
}

int SqliteScoreTable::TrimOnDisk(const std::string& board) {
  sqlite3_bind_text(trim_, 1, board.data(), int(board.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int64(trim_, 2, sqlite3_int64(kKeptRows));
  const int rc = sqlite3_step(trim_);
  sqlite3_reset(trim_);
  sqlite3_clear_bindings(trim_);
  return rc;
}

void SqliteScoreTable::Close() {
  // Scores a lock kept back get one last, short wait.
  if (insert_ && !pending_.empty()) {
    sqlite3_busy_timeout(db_, 500);
    SavePending();
  }
  if (insert_) sqlite3_finalize(insert_);
  insert_ = nullptr;
  if (trim_) sqlite3_finalize(trim_);
  trim_ = nullptr;
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

SqliteScoreTable::~SqliteScoreTable() { Close(); }

bool SqliteScoreTable::persistent() const {
  std::lock_guard lock(mutex_);
  return insert_ != nullptr;
}

void SqliteScoreTable::Append(const std::string& board, std::int64_t score) {
  std::string trouble;
  {
    std::lock_guard lock(mutex_);
    rows_.push_back({board, score});
    const bool trim = Trim(rows_, board);
    if (!insert_) return;
    pending_.push_back({board, score});
    int rc = SavePending();
    // One line per kind of trouble, however many scores it turns away.
    if (rc != SQLITE_DONE && rc != lastError_)
      trouble = "cannot save the score " + std::to_string(score) + " for " + board + " to " + path_ + " (" +
                sqlite3_errstr(rc) + "); scores are kept for this session and saved with the next one";
    lastError_ = rc == SQLITE_DONE ? 0 : rc;
    // Rare (once in kKeptRows scores), and losing it loses nothing: the
    // rows it would drop stay until the next try.
    if (trim && rc == SQLITE_DONE && (rc = TrimOnDisk(board)) != SQLITE_DONE)
      trouble = "cannot drop the old scores of " + board + " from " + path_ + " (" + sqlite3_errstr(rc) +
                "); they stay on disk";
  }
  // Outside the lock: the sink may be anything.
  if (!trouble.empty()) Report(trouble);
}

std::vector<ScoreTable::Row> SqliteScoreTable::Rows(const std::string& board) {
  std::lock_guard lock(mutex_);
  std::vector<Row> out;
  for (auto& r : rows_)
    if (r.board == board) out.push_back(r);
  return out;
}

}  // namespace pf
