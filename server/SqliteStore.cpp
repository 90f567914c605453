// SPDX-License-Identifier: MIT
#include "server/SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <mutex>

namespace srv {
namespace {

// Keeps accounts and scores in one SQLite file behind the Store interface. Statement turns
// SQLite's error codes into StoreError, and SqliteStore prepares its write statements once and
// reuses them. Commit wraps a batch in one transaction, where an Apply overload for each kind of
// write runs the SQL and records the outcome in the op. Loading and writing share db_, which one
// thread at a time may use; Ping has its own connection and mutex.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK)
      throw StoreError(std::string("sqlite prepare: ") + sqlite3_errmsg(db));
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Bindings survive sqlite3_reset, so they are cleared separately. The code from the reset only
  // repeats the error of the last step, which Step has already thrown, so it is ignored.
  Statement& Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    return *this;
  }
  Statement& Bind(int i, std::int64_t v) { return Check(sqlite3_bind_int64(stmt_, i, v)); }
  Statement& Bind(int i, const std::string& v) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the argument may be gone before Step runs.
    return Check(sqlite3_bind_text(stmt_, i, v.data(), int(v.size()), SQLITE_TRANSIENT));
  }
  Statement& Bind(int i, const SecretHash& v) {
    return Check(sqlite3_bind_blob(stmt_, i, v.data(), int(v.size()), SQLITE_TRANSIENT));
  }
  // True while there is a row; throws on an error.
  bool Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw StoreError(std::string("sqlite step: ") + sqlite3_errmsg(db_));
  }
  std::int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }
  bool Null(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }
  std::string Text(int col) const {
    // The text is asked for before its length, since that call may convert the value and the
    // length must be that of the result. SQL NULL comes back as an empty string.
    auto p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    return p ? std::string(p, std::size_t(sqlite3_column_bytes(stmt_, col))) : std::string();
  }
  SecretHash Hash(int col) const {
    SecretHash h{};
    if (sqlite3_column_bytes(stmt_, col) == int(h.size()))
      std::memcpy(h.data(), sqlite3_column_blob(stmt_, col), h.size());
    return h;
  }

 private:
  Statement& Check(int rc) {
    if (rc != SQLITE_OK) throw StoreError(std::string("sqlite bind: ") + sqlite3_errmsg(db_));
    return *this;
  }
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

// Run at every start, hence IF NOT EXISTS. The UNIQUE columns are what make an insert or a rename
// clash, and id, as INTEGER PRIMARY KEY, is the rowid that a create reads back.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS players(
  id INTEGER PRIMARY KEY,
  public_id TEXT NOT NULL UNIQUE,
  secret_hash BLOB NOT NULL UNIQUE,
  name TEXT NOT NULL,
  fold TEXT NOT NULL UNIQUE,
  created_ms INTEGER NOT NULL);
-- One B-tree for the scores: a report touches no second index, and a
-- player's rows are found by the key's first column when they go.
CREATE TABLE IF NOT EXISTS scores(
  board TEXT NOT NULL,
  player INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  best INTEGER NOT NULL,
  reported INTEGER NOT NULL,
  reached_ms INTEGER NOT NULL,
  since_ms INTEGER NOT NULL,
  seq INTEGER NOT NULL,
  PRIMARY KEY(player, board)) WITHOUT ROWID;
)";

sqlite3* OpenConnection(const std::string& path, int flags) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    // SQLite hands back a handle even when opening fails: it carries the message and must still be
    // closed. It is null only when memory ran out, and closing null does nothing.
    std::string why = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    throw StoreError("cannot open the database " + path + ": " + why);
  }
  sqlite3_busy_timeout(db, 5000);
  return db;
}

void Exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::string why = err ? err : sqlite3_errmsg(db);
    sqlite3_free(err);
    throw StoreError("sqlite: " + why);
  }
}

class SqliteStore final : public Store {
 public:
  SqliteStore(const std::string& path, bool fullSync) {
    std::error_code ec;
    const auto dir = std::filesystem::path(path).parent_path();
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    db_ = OpenConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // A second server on the same file would keep its own ranks in memory
    // and never hear of this one's writes, so one file has one server.
    lockFd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // LOCK_NB refuses at once instead of waiting. The lock lives as long as the descriptor, so
    // lockFd_ stays open until Close, and the kernel frees the lock if the process dies.
    if (lockFd_ < 0 || ::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
      Close();
      throw StoreError("the database " + path + " is in use by another popquiz-server; give each server its own file");
    }
    ::fchmod(lockFd_, 0600);
    Exec(db_, "PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON;");
    // A board of a million players is a few hundred megabytes of random
    // B-tree pages: reading them through the page cache by mmap and keeping
    // the hot ones in SQLite's own cache spares a read() for every lookup.
    Exec(db_, "PRAGMA cache_size=-65536; PRAGMA mmap_size=1073741824;");
    Exec(db_, fullSync ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
    Exec(db_, kSchema);
    reader_ = OpenConnection(path, SQLITE_OPEN_READONLY);
    insertPlayer_ = std::make_unique<Statement>(
        db_,
        "INSERT INTO players(public_id, secret_hash, name, fold, created_ms) VALUES(?, ?, ?, ?, ?) "
        "ON CONFLICT DO NOTHING");
    // OR IGNORE turns a clash of folds into zero changed rows, instead of an error that would roll
    // back the whole batch.
    rename_ = std::make_unique<Statement>(db_, "UPDATE OR IGNORE players SET name = ?, fold = ? WHERE id = ?");
    exists_ = std::make_unique<Statement>(db_, "SELECT 1 FROM players WHERE id = ?");
    deleteScores_ = std::make_unique<Statement>(db_, "DELETE FROM scores WHERE player = ?");
    deletePlayer_ = std::make_unique<Statement>(db_, "DELETE FROM players WHERE id = ?");
    // No row means the player is gone; a row whose score columns are NULL means a player with no
    // score on this board yet.
    current_ = std::make_unique<Statement>(
        db_,
        "SELECT p.created_ms, s.best, s.reported, s.reached_ms, s.since_ms, s.seq FROM players p "
        "LEFT JOIN scores s ON s.board = ? AND s.player = p.id WHERE p.id = ?");
    upsert_ = std::make_unique<Statement>(
        db_,
        "INSERT INTO scores(board, player, best, reported, reached_ms, since_ms, seq) VALUES(?, ?, ?, ?, ?, ?, ?) "
        "ON CONFLICT(board, player) DO UPDATE SET best = excluded.best, reported = excluded.reported, "
        "reached_ms = excluded.reached_ms, since_ms = excluded.since_ms, seq = excluded.seq");
    begin_ = std::make_unique<Statement>(db_, "BEGIN IMMEDIATE");
    commit_ = std::make_unique<Statement>(db_, "COMMIT");
    rollback_ = std::make_unique<Statement>(db_, "ROLLBACK");
    ping_ = std::make_unique<Statement>(reader_, "SELECT count(*) FROM sqlite_schema");
  }
  ~SqliteStore() override { Close(); }

  bool Shared() const override { return false; }

  LoadedFrom Load(const LoadSink& sink) override {
    // The two reads see one state because Service loads before its writer starts and the file lock
    // keeps other servers out.
    Statement players(db_, "SELECT id, public_id, name, fold, created_ms, secret_hash FROM players");
    while (players.Step())
      sink.player(Player{players.Int(0), players.Text(1), players.Text(2), players.Text(3), players.Int(4)},
                  players.Hash(5));
    Statement scores(db_, "SELECT board, player, best, reached_ms FROM scores");
    while (scores.Step()) sink.score(scores.Text(0), scores.Int(1), scores.Int(2), scores.Int(3));
    return LoadedFrom::kPrimary;
  }

  void Commit(std::vector<WriteOp*>& ops) override {
    // Stands outside the try: if BEGIN fails there is no transaction to roll back.
    begin_->Reset().Step();
    try {
      for (WriteOp* op : ops) std::visit([this](auto& o) { Apply(o); }, *op);
      commit_->Reset().Step();
    } catch (...) {
      try {
        rollback_->Reset().Step();
      } catch (...) {
        // The failure that matters is the first one.
      }
      throw;
    }
  }

  std::optional<Player> FindBySecret(const SecretHash&) override { return std::nullopt; }

  bool Ping() override {
    // The connection is opened without SQLite's own mutex, so two health checks must not use it at
    // once.
    std::lock_guard lock(pingMutex_);
    try {
      ping_->Reset().Step();
      return true;
    } catch (const StoreError&) {
      return false;
    }
  }

 private:
  void Apply(CreateOp& op) {
    insertPlayer_->Reset()
        .Bind(1, op.player.publicId)
        .Bind(2, op.hash)
        .Bind(3, op.player.name)
        .Bind(4, op.player.fold)
        .Bind(5, op.player.createdMs)
        .Step();
    // A clash leaves zero changes. The last rowid would then still be that of an earlier insert,
    // so the id is read only after a row was really made.
    op.taken = sqlite3_changes(db_) == 0;
    if (!op.taken) op.player.id = sqlite3_last_insert_rowid(db_);
  }
  void Apply(RenameOp& op) {
    rename_->Reset().Bind(1, op.name).Bind(2, op.fold).Bind(3, op.id).Step();
    if (sqlite3_changes(db_) == 1) {
      op.result = RenameOp::kOk;
      return;
    }
    // Zero changes has two causes, a name held by another player or an id without a row, and this
    // lookup tells them apart.
    op.result = exists_->Reset().Bind(1, op.id).Step() ? RenameOp::kTaken : RenameOp::kGone;
  }
  void Apply(DeleteOp& op) {
    // Scores go first, so that the change count read below is that of the players row: 1 when it
    // was deleted, 0 when the id was unknown.
    deleteScores_->Reset().Bind(1, op.id).Step();
    deletePlayer_->Reset().Bind(1, op.id).Step();
    op.gone = sqlite3_changes(db_) == 0;
  }
  void Apply(ReportOp& op) {
    auto& cur = current_->Reset().Bind(1, op.board).Bind(2, op.player);
    if (!cur.Step()) {
      op.gone = true;
      return;
    }
    std::optional<ScoreState> previous;
    // The table declares best NOT NULL, so a NULL in column 1 can only come from the LEFT JOIN
    // finding no score.
    if (!cur.Null(1)) previous = ScoreState{cur.Int(1), cur.Int(2), cur.Int(3), cur.Int(4), cur.Int(5)};
    op.result = ApplyReport(previous, cur.Int(0), op.score, op.seq, op.nowMs);
    if (!op.result.changed) return;
    const ScoreState& s = op.result.state;
    upsert_->Reset()
        .Bind(1, op.board)
        .Bind(2, op.player)
        .Bind(3, s.best)
        .Bind(4, s.reported)
        .Bind(5, s.reachedMs)
        .Bind(6, s.sinceMs)
        .Bind(7, s.seq)
        .Step();
  }

  void Close() {
    // Statements go before their connections, since sqlite3_close refuses while one is not
    // finalized. The file lock goes last, so another server gets in only once both connections are
    // closed. The null and -1 resets let a second call find nothing to do.
    for (auto* s : {&insertPlayer_, &rename_, &exists_, &deleteScores_, &deletePlayer_, &current_, &upsert_, &begin_,
                    &commit_, &rollback_, &ping_})
      s->reset();
    if (reader_) sqlite3_close(reader_);
    if (db_) sqlite3_close(db_);
    reader_ = db_ = nullptr;
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = -1;
  }

  sqlite3* db_ = nullptr;
  sqlite3* reader_ = nullptr;
  int lockFd_ = -1;
  std::mutex pingMutex_;
  std::unique_ptr<Statement> insertPlayer_, rename_, exists_, deleteScores_, deletePlayer_, current_, upsert_, begin_,
      commit_, rollback_, ping_;
};

}  // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::string& path, bool fullSync) {
  return std::make_unique<SqliteStore>(path, fullSync);
}

}  // namespace srv
