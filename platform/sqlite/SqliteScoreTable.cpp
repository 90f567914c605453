// SPDX-License-Identifier: MIT
#include "platform/sqlite/SqliteScoreTable.h"

#include <sqlite3.h>

#include <algorithm>
#include <utility>

#include "platform/sqlite/RecordFile.h"

namespace pf {

namespace {

// Rows of every over-full board at once, in one statement, as the trimming
// in memory keeps them: a board's best (first of equals) and its newest.
constexpr const char* kTrimAllSql =
    "DELETE FROM scores WHERE id IN (SELECT id FROM (SELECT id, "
    "count(*) OVER (PARTITION BY board) AS n, "
    "row_number() OVER (PARTITION BY board ORDER BY id DESC) AS newest, "
    "row_number() OVER (PARTITION BY board ORDER BY score DESC, id) AS rank FROM scores) "
    "WHERE n > ?1 AND newest > ?2 AND rank > 1)";

}  // namespace

std::unique_ptr<SqliteScoreTable> SqliteScoreTable::Open(SqliteStore& record,
                                                         std::function<void(const std::string&)> report) {
  // The constructor is private, which rules out make_unique. The sink must be in place before
  // AddTenant, since that may run Attach and report at once.
  std::unique_ptr<SqliteScoreTable> t(new SqliteScoreTable(record));
  t->report_ = std::move(report);
  record.AddTenant(*t);
  return t;
}

SqliteScoreTable::~SqliteScoreTable() {
  {
    // The lock ends with this block: RemoveTenant may call Detach, which takes the same
    // non-recursive mutex and would otherwise deadlock.
    std::lock_guard lock(mutex_);
    // Scores a lock kept back get one last, short wait.
    if (insert_ && !pending_.empty()) {
      sqlite3_busy_timeout(db_, 500);
      SavePending();
      sqlite3_busy_timeout(db_, kBusyMs);
    }
  }
  record_.RemoveTenant(*this);
}

void SqliteScoreTable::Attach(sqlite3* db, bool fresh) {
  std::string trouble;
  {
    std::lock_guard lock(mutex_);
    Finalize();
    trouble = TryPrepare(db, fresh);
  }
  // Outside the lock: the sink may be anything.
  if (!trouble.empty()) Report(trouble);
}

// Called with mutex_ held, so trouble is returned for the caller to report after unlocking. An
// empty string means success, or a lock that was told of before. Success can still bring a line:
// the one TrimAll left in trouble_.
std::string SqliteScoreTable::TryPrepare(sqlite3* db, bool fresh) {
  std::string why;
  later_ = nullptr;
  if (Prepare(db, fresh, why)) return std::exchange(trouble_, {});
  const int rc = sqlite3_errcode(db);
  Finalize();
  // Another program's lock passes: the table is made with a later score.
  if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
    // Only a lock is remembered for Append to try again. After other trouble later_ stays null,
    // and the scores wait in memory for the next Attach.
    later_ = db;
    laterFresh_ = fresh;
    if (toldLater_) return "";
    toldLater_ = true;
    return "the score table in " + record_.path() + " is locked by another program (" + why +
           "); reported scores are kept and saved with a later one";
  }
  return "cannot open the score table in " + record_.path() + " (" + why +
         "); reported scores are kept in memory for this session only";
}

// Joins the session's rows with the file's, prepares both statements, then writes what is pending.
// It returns true even if those writes or the trimming fail, because the table is usable and
// pending_ still holds what was not saved.
bool SqliteScoreTable::Prepare(sqlite3* db, bool fresh, std::string& why) {
  db_ = db;
  auto failed = [&] {
    why = sqlite3_errmsg(db_);
    return false;
  };
  sqlite3_stmt* q = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'scores'", -1, &q,
                         nullptr) != SQLITE_OK)
    return failed();
  int rc = sqlite3_step(q);
  sqlite3_finalize(q);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return failed();
  if (rc == SQLITE_DONE && sqlite3_exec(db_, kScoresTableSql, nullptr, nullptr, nullptr) != SQLITE_OK) return failed();
  if (fresh) {
    // The file was made anew: everything the session shows belongs in it.
    pending_ = rows_;
  } else {
    // What the file holds comes first; what was reported while it could
    // not be written follows it.
    std::vector<Row> disk;
    if (sqlite3_prepare_v2(db_, "SELECT board, score FROM scores ORDER BY id", -1, &q, nullptr) != SQLITE_OK)
      return failed();
    while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
      auto* board = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
      disk.push_back({board ? board : "", sqlite3_column_int64(q, 1)});
    }
    sqlite3_finalize(q);
    if (rc != SQLITE_DONE) return failed();
    // pending_ holds only rows the file does not have, so appending it repeats nothing and keeps
    // rows_ oldest first.
    disk.insert(disk.end(), pending_.begin(), pending_.end());
    rows_ = std::move(disk);
  }
  // rows_ may just have been replaced, and both TrimAll and Append decide by these counts.
  counts_.clear();
  for (const Row& r : rows_) ++counts_[r.board];
  if (sqlite3_prepare_v2(db_, "INSERT INTO scores(board, score) VALUES(?1, ?2)", -1, &insert_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_,
                         "DELETE FROM scores WHERE board = ?1"
                         " AND id NOT IN (SELECT id FROM scores WHERE board = ?1 ORDER BY id DESC LIMIT ?2)"
                         " AND id <> (SELECT id FROM scores WHERE board = ?1 ORDER BY score DESC, id LIMIT 1)",
                         -1, &trim_, nullptr) != SQLITE_OK)
    return failed();
  // Many rows go in as one transaction; what a lock keeps back goes with
  // the next score.
  if (pending_.size() > 1 && sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {
    std::size_t saved = 0;
    // Insert leaves pending_ alone, so a batch that is rolled back is still there in full. SQLite
    // ends the transaction itself on some errors, hence the autocommit check before ROLLBACK.
    rc = Insert(saved);
    if (rc == SQLITE_DONE && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
      pending_.clear();
    else if (!sqlite3_get_autocommit(db_))
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  } else {
    // Reached with at most one row, or when BEGIN was refused. Each row is then its own
    // transaction, and those that get through are dropped from pending_.
    SavePending();
  }
  // A file from before tables were trimmed is trimmed now.
  trouble_ = TrimAll();
  return true;
}

// Also clears up after a Prepare that stopped halfway, so either statement may be null here. The
// rows in memory are not touched.
void SqliteScoreTable::Finalize() {
  if (insert_) sqlite3_finalize(insert_);
  insert_ = nullptr;
  if (trim_) sqlite3_finalize(trim_);
  trim_ = nullptr;
  db_ = nullptr;
}

void SqliteScoreTable::Detach() {
  std::lock_guard lock(mutex_);
  Finalize();
  later_ = nullptr;
}

// On failure `saved` is the index of the refused row, which equals the number that went in before
// it. pending_ must not change while a row is bound, since SQLITE_STATIC makes no copy.
int SqliteScoreTable::Insert(std::size_t& saved) {
  int rc = SQLITE_DONE;
  for (saved = 0; saved < pending_.size(); ++saved) {
    const Row& r = pending_[saved];
    sqlite3_bind_text(insert_, 1, r.board.data(), int(r.board.size()), SQLITE_STATIC);
    sqlite3_bind_int64(insert_, 2, r.score);
    rc = sqlite3_step(insert_);
    sqlite3_reset(insert_);
    sqlite3_clear_bindings(insert_);
    if (rc != SQLITE_DONE) break;
  }
  return rc;
}

int SqliteScoreTable::SavePending() {
  std::size_t saved = 0;
  const int rc = Insert(saved);
  // With three rows pending and the second refused, `saved` is 1: the first is erased and the
  // other two wait in their order.
  pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(saved));
  return rc;
}

std::string SqliteScoreTable::TrimAll() {
  struct Board {
    std::size_t count = 0, seen = 0;
    const Row* best = nullptr;
  };
  std::unordered_map<std::string, Board> over;
  // Only boards past twice kKeptRows are taken, so the subtraction of kKeptRows further down
  // cannot wrap below zero.
  for (const auto& [board, count] : counts_)
    if (count > 2 * kKeptRows) over[board].count = count;
  if (over.empty()) return "";
  // The strict comparison keeps the first of equal scores, as the SQL does with its order by score
  // and then id. The pointers lead into rows_, which must stay as it is until `kept` is built.
  for (const Row& r : rows_)
    if (auto it = over.find(r.board); it != over.end() && (!it->second.best || r.score > it->second.best->score))
      it->second.best = &r;
  std::vector<Row> kept;
  kept.reserve(rows_.size());
  // Were kKeptRows 3 and a board's count 8, its rows numbered 0 to 4 would go, except the best,
  // and 5 to 7 would stay. `seen` is raised for each row of such a board, because that test comes
  // before the one for the best.
  for (const Row& r : rows_) {
    auto it = over.find(r.board);
    if (it == over.end() || it->second.seen++ >= it->second.count - kKeptRows || &r == it->second.best)
      kept.push_back(r);
  }
  rows_ = std::move(kept);
  counts_.clear();
  for (const Row& r : rows_) ++counts_[r.board];
  sqlite3_stmt* q = nullptr;
  int rc = sqlite3_prepare_v2(db_, kTrimAllSql, -1, &q, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_bind_int64(q, 1, sqlite3_int64(2 * kKeptRows));
    sqlite3_bind_int64(q, 2, sqlite3_int64(kKeptRows));
    rc = sqlite3_step(q);
  }
  // Does nothing when the prepare failed and left `q` null. `rc` keeps the step's own result for
  // the message.
  sqlite3_finalize(q);
  if (rc == SQLITE_DONE) return "";
  return "cannot drop the old scores from " + record_.path() + " (" + sqlite3_errstr(rc) + "); they stay on disk";
}

// The disk's counterpart of trimming one board in memory: it keeps the newest kKeptRows rows and
// the best one.
int SqliteScoreTable::TrimOnDisk(const std::string& board) {
  sqlite3_bind_text(trim_, 1, board.data(), int(board.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int64(trim_, 2, sqlite3_int64(kKeptRows));
  const int rc = sqlite3_step(trim_);
  sqlite3_reset(trim_);
  sqlite3_clear_bindings(trim_);
  return rc;
}

bool SqliteScoreTable::persistent() const {
  // Another thread's Attach, Detach or Append may change insert_ meanwhile.
  std::lock_guard lock(mutex_);
  return insert_ != nullptr;
}

void SqliteScoreTable::Append(const std::string& board, std::int64_t score) {
  std::string trouble;
  {
    std::lock_guard lock(mutex_);
    // The score joins both lists before the disk is tried, so it shows on the board even if the
    // write fails, and a TryPrepare below already finds it in pending_.
    rows_.push_back({board, score});
    pending_.push_back({board, score});
    std::size_t& count = ++counts_[board];
    // The running count spares a pass over rows_ for most scores. Were kKeptRows 3, the seventh
    // row of a board would be the first to call Trim.
    const bool trim = count > 2 * kKeptRows && Trim(rows_, board);
    if (trim)
      count = std::size_t(std::count_if(rows_.begin(), rows_.end(), [&](const Row& r) { return r.board == board; }));
    // Success may already have written this score. SavePending then finds nothing to do and
    // returns SQLITE_DONE.
    if (!insert_ && later_) trouble = TryPrepare(later_, laterFresh_);
    // Kept until the record's file takes it.
    if (insert_) {
      int rc = SavePending();
      // One line per kind of trouble, however many scores it turns away.
      if (rc != SQLITE_DONE && rc != lastError_)
        trouble = "cannot save the score " + std::to_string(score) + " for " + board + " to " + record_.path() + " (" +
                  sqlite3_errstr(rc) + "); scores are kept for this session and saved with the next one";
      // Stored before `rc` is reused for the trimming, so a failed trim does not count as a failed
      // save.
      lastError_ = rc == SQLITE_DONE ? 0 : rc;
      // Rare (once in kKeptRows scores), and losing it loses nothing: the
      // rows it would drop stay until the next try.
      if (trim && rc == SQLITE_DONE && (rc = TrimOnDisk(board)) != SQLITE_DONE)
        trouble = "cannot drop the old scores of " + board + " from " + record_.path() + " (" + sqlite3_errstr(rc) +
                  "); they stay on disk";
    }
  }
  // Outside the lock: the sink may be anything.
  if (!trouble.empty()) Report(trouble);
}

// Returns copies, oldest first, so the caller can use them without the lock. A board with no
// scores gives an empty list.
std::vector<ScoreTable::Row> SqliteScoreTable::Rows(const std::string& board) {
  std::lock_guard lock(mutex_);
  std::vector<Row> out;
  for (auto& r : rows_)
    if (r.board == board) out.push_back(r);
  return out;
}

}  // namespace pf
