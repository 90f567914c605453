// SPDX-License-Identifier: MIT
#include "platform/sqlite/SqliteAccountTable.h"

#include <sqlite3.h>

#include "platform/sqlite/RecordFile.h"

namespace pf {

namespace {

// The text is asked for before its length, so the count is that of the UTF-8 bytes just returned,
// and building the string from it keeps a NUL inside the value. An SQL NULL becomes an empty
// string.
std::string Column(sqlite3_stmt* q, int i) {
  auto* t = reinterpret_cast<const char*>(sqlite3_column_text(q, i));
  return t ? std::string(t, std::size_t(sqlite3_column_bytes(q, i))) : std::string();
}

}  // namespace

std::unique_ptr<SqliteAccountTable> SqliteAccountTable::Open(SqliteStore& record,
                                                             std::function<void(const std::string&)> report) {
  // The sink is set before AddTenant, which calls Attach at once when the record is open, and
  // Attach may already have trouble to report.
  std::unique_ptr<SqliteAccountTable> t(new SqliteAccountTable(record));
  t->report_ = std::move(report);
  record.AddTenant(*t);
  return t;
}

SqliteAccountTable::~SqliteAccountTable() {
  // What a lock kept back gets one last, short wait.
  if (upsert_ && !unsaved_.empty()) {
    // The connection is the record's too, so the longer wait is put back to kBusyMs before
    // anything else uses it.
    sqlite3_busy_timeout(db_, 500);
    Retry();
    sqlite3_busy_timeout(db_, kBusyMs);
  }
  record_.RemoveTenant(*this);
}

void SqliteAccountTable::Attach(sqlite3* db, bool fresh) {
  Finalize();
  later_ = nullptr;
  std::string why;
  if (Prepare(db, fresh, why)) {
    Retry();
    return;
  }
  // Read before Finalize clears up, while the connection still holds the code of the call that
  // failed. Extended codes carry the primary one in their low byte: SQLITE_BUSY_SNAPSHOT is 517,
  // and 517 & 0xff is 5, SQLITE_BUSY.
  const int rc = sqlite3_errcode(db);
  Finalize();
  // Another program's lock passes: the table is made with a later save.
  if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
    later_ = db;
    laterFresh_ = fresh;
    return;
  }
  Report("cannot open the game-services account in " + record_.path() + " (" + why +
         "); an account made now lasts for this session only");
}

// Makes the table if it is missing, merges file and memory, and leaves upsert_ ready. On false the
// caller must run Finalize, since db_ is already set.
bool SqliteAccountTable::Prepare(sqlite3* db, bool fresh, std::string& why) {
  db_ = db;
  auto failed = [&] {
    why = sqlite3_errmsg(db_);
    return false;
  };
  sqlite3_stmt* q = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'account'", -1, &q,
                         nullptr) != SQLITE_OK)
    return failed();
  int rc = sqlite3_step(q);
  sqlite3_finalize(q);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return failed();
  if (rc == SQLITE_DONE && sqlite3_exec(db_, kAccountTableSql, nullptr, nullptr, nullptr) != SQLITE_OK) return failed();
  if (!fresh) {
    // What the file holds, and over it what this session changed while it
    // could not be written.
    if (sqlite3_prepare_v2(db_, "SELECT server, id, secret, name, seq, pending, board, board_seen FROM account", -1, &q,
                           nullptr) != SQLITE_OK)
      return failed();
    // Rows are gathered aside and replace rows_ only after the last one was read, so a read cut
    // short leaves the session's copy whole.
    std::map<std::string, AccountRow> disk;
    while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
      AccountRow r{Column(q, 0),
                   Column(q, 1),
                   Column(q, 2),
                   Column(q, 3),
                   sqlite3_column_int64(q, 4),
                   Column(q, 5),
                   Column(q, 6),
                   sqlite3_column_int64(q, 7)};
      disk[r.server] = std::move(r);
    }
    sqlite3_finalize(q);
    if (rc != SQLITE_DONE) return failed();
    for (auto& [server, r] : unsaved_) disk[server] = r;
    rows_ = std::move(disk);
  } else {
    // The file was made anew: everything the session holds belongs in it.
    unsaved_ = rows_;
  }
  if (sqlite3_prepare_v2(db_,
                         "INSERT INTO account(server, id, secret, name, seq, pending, board, board_seen)"
                         " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT(server) DO UPDATE SET"
                         " id = ?2, secret = ?3, name = ?4, seq = ?5, pending = ?6, board = ?7, board_seen = ?8",
                         -1, &upsert_, nullptr) != SQLITE_OK)
    return failed();
  return true;
}

void SqliteAccountTable::Finalize() {
  if (upsert_) sqlite3_finalize(upsert_);
  upsert_ = nullptr;
  db_ = nullptr;
}

// The store calls this before it closes the connection, which SQLite refuses to close while a
// statement is open. rows_ and unsaved_ stay for the next Attach.
void SqliteAccountTable::Detach() {
  Finalize();
  later_ = nullptr;
}

// SQLITE_STATIC makes no copy of the strings, so `r` must stay unchanged until the bindings are
// cleared below.
int SqliteAccountTable::Write(const AccountRow& r) {
  int i = 1;
  for (const std::string* s : {&r.server, &r.id, &r.secret, &r.name})
    sqlite3_bind_text(upsert_, i++, s->data(), int(s->size()), SQLITE_STATIC);
  sqlite3_bind_int64(upsert_, 5, r.seq);
  sqlite3_bind_text(upsert_, 6, r.pending.data(), int(r.pending.size()), SQLITE_STATIC);
  sqlite3_bind_text(upsert_, 7, r.board.data(), int(r.board.size()), SQLITE_STATIC);
  sqlite3_bind_int64(upsert_, 8, r.boardSeen);
  const int rc = sqlite3_step(upsert_);
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  return rc;
}

AccountRow SqliteAccountTable::Load(const std::string& server) { return RowFor(rows_, server); }

// The row enters both maps before the disk is tried, so Load sees it whatever the outcome. True
// means that no server's row is left waiting, not just this one.
bool SqliteAccountTable::Save(const AccountRow& row) {
  rows_[row.server] = row;
  unsaved_[row.server] = row;
  return Retry();
}

bool SqliteAccountTable::Retry() {
  if (!upsert_ && later_) {
    sqlite3* db = later_;
    std::string why;
    later_ = nullptr;
    if (!Prepare(db, laterFresh_, why)) {
      Finalize();
      // Remembered again, so the next Save or Retry makes another attempt.
      later_ = db;
    }
  }
  if (!upsert_) return unsaved_.empty();
  int rc = SQLITE_DONE;
  // A row leaves unsaved_ only once it is written. The first refusal ends the loop and keeps that
  // row and those after it.
  for (auto it = unsaved_.begin(); it != unsaved_.end();) {
    rc = Write(it->second);
    if (rc != SQLITE_DONE) break;
    it = unsaved_.erase(it);
  }
  // One line per kind of trouble, however many saves it turns away.
  if (rc != SQLITE_DONE && rc != lastError_)
    Report("cannot save the game-services account to " + record_.path() + " (" + sqlite3_errstr(rc) +
           "); it is kept and saved as soon as the file lets it");
  // A success resets this, so the same trouble is told anew if it returns later.
  lastError_ = rc == SQLITE_DONE ? 0 : rc;
  return unsaved_.empty();
}

}  // namespace pf
