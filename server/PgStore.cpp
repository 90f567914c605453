// SPDX-License-Identifier: MIT
#include "server/PgStore.h"

#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "server/Names.h"

namespace srv {
namespace {

// Keeps players and scores in PostgreSQL and tells other server processes about each change.
// Commit runs a batch in one transaction on the writer connection and gathers text lines in
// notice_ and notices_, which go out through pg_notify in that same transaction; the listener
// thread parses such lines and hands them to the sink. Lookups and pings share a second connection
// under a mutex, while every load opens its own. Listen has to come before Deliver, because the
// thread uses the listener connection and the sink that Listen sets.
constexpr const char* kChannel = "popquiz";
// NOTIFY takes under 8000 bytes a notice; a batch's changes are cut into
// notices of this size, all sent in its transaction.
constexpr std::size_t kNoticeBytes = 7000;
// Rows a page; a page shorter than this ends a loop in LoadFrom. 120000 players take three queries
// (50000, 50000, 20000), and exactly 100000 also take three, the last one empty.
constexpr int kLoadPage = 50000;

// Lets Result own the PGresult, so it is freed too when Check throws between the query and the
// reading of its rows.
struct ResultDeleter {
  void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// Yields 0 when the text does not start with a number or overflows 64 bits. libpq gives SQL NULL
// as an empty string, which also reads as 0, so a caller that must tell NULL apart asks
// PQgetisnull first.
std::int64_t ToInt(const char* s) {
  std::int64_t v = 0;
  std::from_chars(s, s + std::strlen(s), v);
  return v;
}

// bytea comes back as text in the hex form, "\x…".
SecretHash HexHash(const char* s) {
  SecretHash h{};
  // The exact length is checked before any indexing, so the loop below cannot run past the end of
  // the string.
  if (std::strlen(s) != 2 + 2 * h.size() || s[0] != '\\' || s[1] != 'x') return h;
  // Setting bit 0x20 lowers a letter, so both cases work: 'f' gives 102 - 97 + 10 = 15, and the
  // pair "4f" becomes 4 << 4 | 15 = 79.
  auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
  for (std::size_t i = 0; i < h.size(); ++i)
    h[i] = static_cast<unsigned char>(nibble(s[2 + 2 * i]) << 4 | nibble(s[3 + 2 * i]));
  return h;
}

// Writes a PostgreSQL array literal: 3 and 17 become "{3,17}", no values "{}". One array parameter
// lets a prepared statement with a fixed parameter count take any number of rows.
std::string IntArray(const std::vector<std::int64_t>& v) {
  std::string out = "{";
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(v[i]);
  }
  return out + "}";
}

// The name is both the handle under which Run finds the prepared statement and the label in
// Check's error text.
struct Statement {
  const char* name;
  const char* sql;
};

// Every statement that carries data is prepared; the texts hold no value.
constexpr Statement kStatements[] = {
    {"insert_player",
     "INSERT INTO players(public_id, secret_hash, name, fold, created_ms) VALUES($1, $2, $3, $4, $5) "
     "ON CONFLICT DO NOTHING RETURNING id"},
    {"rename", "UPDATE players SET name = $2, fold = $3 WHERE id = $1"},
    {"exists", "SELECT 1 FROM players WHERE id = $1"},
    {"delete_player", "DELETE FROM players WHERE id = $1 RETURNING id"},
    {"lock_rows",
     "SELECT p.id, p.created_ms, s.best, s.reported, s.reached_ms, s.since_ms, s.seq FROM players p "
     "LEFT JOIN scores s ON s.board = $1 AND s.player = p.id WHERE p.id = ANY($2::bigint[]) "
     "ORDER BY p.id FOR UPDATE OF p"},
    {"upsert_scores",
     "INSERT INTO scores(board, player, best, reported, reached_ms, since_ms, seq) "
     "SELECT $1, u.* FROM unnest($2::bigint[], $3::bigint[], $4::bigint[], $5::bigint[], $6::bigint[], "
     "$7::bigint[]) AS u ON CONFLICT (board, player) DO UPDATE SET best = EXCLUDED.best, "
     "reported = EXCLUDED.reported, reached_ms = EXCLUDED.reached_ms, since_ms = EXCLUDED.since_ms, "
     "seq = EXCLUDED.seq"},
    {"notify", "SELECT pg_notify('popquiz', $1)"},
    {"load_players",
     "SELECT id, public_id, name, fold, created_ms, secret_hash FROM players WHERE id > $1 ORDER BY id LIMIT $2"},
    {"load_scores",
     "SELECT board, player, best, reached_ms FROM scores WHERE (board, player) > ($1, $2) "
     "ORDER BY board, player LIMIT $3"},
    {"find_by_secret", "SELECT id, public_id, name, fold, created_ms FROM players WHERE secret_hash = $1"},
    {"ping", "SELECT 1"},
    // The replica's catching up: where the primary's log ends, and whether
    // a standby has replayed that far.
    {"wal_end", "SELECT pg_current_wal_insert_lsn()::text"},
    {"replayed", "SELECT pg_is_in_recovery(), coalesce(pg_last_wal_replay_lsn() >= $1::pg_lsn, false)"},
};

// How long a load waits for the replica to catch up before it reads the
// primary instead.
constexpr auto kCatchUp = std::chrono::seconds(3);

// Runs at every start, hence IF NOT EXISTS. The write statements lean on these constraints: UNIQUE
// makes insert_player return no row on a clash and makes a rename to a used fold fail, and ON
// DELETE CASCADE removes a player's scores along with the player.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS players(
  id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  public_id TEXT NOT NULL UNIQUE,
  secret_hash BYTEA NOT NULL UNIQUE,
  name TEXT NOT NULL,
  fold TEXT NOT NULL UNIQUE,
  created_ms BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS scores(
  board TEXT NOT NULL,
  player BIGINT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  best BIGINT NOT NULL,
  reported BIGINT NOT NULL,
  reached_ms BIGINT NOT NULL,
  since_ms BIGINT NOT NULL,
  seq BIGINT NOT NULL,
  PRIMARY KEY(board, player));
CREATE INDEX IF NOT EXISTS scores_by_player ON scores(player);
)";

// One connection, made again when it broke, with every statement prepared.
class Connection {
 public:
  // Only stores the settings; the first Ensure connects. `prepare` is off for the connection that
  // creates the schema, since PostgreSQL refuses to prepare a statement whose tables do not exist
  // yet.
  explicit Connection(std::string url, bool prepare = true) : url_(std::move(url)), prepare_(prepare) {}
  ~Connection() { Drop(); }

  void Ensure() {
    // PQstatus knows only what libpq has noticed so far. A connection that died while idle still
    // passes here; the next command then fails, Check drops it, and the call after that connects
    // anew.
    if (conn_ && PQstatus(conn_) == CONNECTION_OK) return;
    Drop();
    const char* keys[] = {"dbname", "application_name", "connect_timeout", nullptr};
    const char* values[] = {url_.c_str(), "popquiz-server", "5", nullptr};
    // With expand_dbname the URL is taken apart as a connection string. Entries after dbname win
    // over the same settings inside the URL, so the application name and the 5 second timeout hold
    // whatever the URL says.
    conn_ = PQconnectdbParams(keys, values, /*expand_dbname=*/1);
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
      // libpq's message names the host and the user, never a password.
      std::string why = conn_ ? PQerrorMessage(conn_) : "out of memory";
      // PQerrorMessage points into the connection, so `why` must be copied before this frees it.
      Drop();
      while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
      throw StoreError("cannot connect to PostgreSQL: " + why);
    }
    // libpq prints notices to stderr by default, and CREATE ... IF NOT EXISTS raises one for each
    // table or index that is already there.
    PQsetNoticeProcessor(
        conn_, [](void*, const char*) {}, nullptr);
    // Prepared statements belong to the session, so each new connection has to prepare them all
    // again.
    for (const Statement& s : kStatements) {
      if (!prepare_) break;
      Result r(PQprepare(conn_, s.name, s.sql, 0, nullptr));
      Check(r.get(), PGRES_COMMAND_OK, s.name);
    }
  }

  // Null after a drop, which is how Commit and the rename tell a failed statement from a lost
  // connection.
  PGconn* raw() { return conn_; }

  // A fixed command without values: transaction control, the schema.
  void Command(const char* sql) {
    Ensure();
    // PQexec accepts several statements in one string, as kSchema has; it stops at the first that
    // fails and returns the result of the last one run.
    Result r(PQexec(conn_, sql));
    Check(r.get(), PGRES_COMMAND_OK, sql);
  }

  // `binary` marks the parameters sent as raw bytes (the hashes).
  Result Run(const char* name, std::initializer_list<std::string_view> params, ExecStatusType want,
             std::uint32_t binary = 0) {
    Ensure();
    const int n = int(params.size());
    // A string_view need not end in a NUL, but libpq reads text parameters up to one, so each
    // value is copied. The reserve matters: growing the vector would move short strings and leave
    // the pointers in `values` dangling.
    std::vector<std::string> copies;
    copies.reserve(params.size());
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
    int i = 0;
    for (std::string_view p : params) {
      copies.emplace_back(p);
      values.push_back(copies.back().c_str());
      lengths.push_back(int(p.size()));
      // Bit i of `binary` stands for parameter i, counted from 0. insert_player passes 1 << 1 = 2,
      // marking $2, and find_by_secret passes 1, marking $1. Binary parameters go by their length,
      // so zero bytes inside a hash survive.
      formats.push_back((binary >> i++) & 1);
    }
    Result r(PQexecPrepared(conn_, name, n, values.data(), lengths.data(), formats.data(), 0));
    Check(r.get(), want, name);
    return r;
  }

  void Drop() {
    if (conn_) PQfinish(conn_);
    conn_ = nullptr;
  }

 private:
  // Throws on every status but the wanted one, even a successful one of another kind. The result
  // may be null when libpq had no memory for it; the message then comes from the connection.
  void Check(PGresult* r, ExecStatusType want, const char* what) {
    if (r && PQresultStatus(r) == want) return;
    std::string why = r ? PQresultErrorMessage(r) : PQerrorMessage(conn_);
    while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
    // Dropping a broken connection makes raw() null and lets the next Ensure open a new one. It
    // comes after the message is copied, as that may live in the connection.
    if (PQstatus(conn_) != CONNECTION_OK) Drop();
    throw StoreError(std::string("PostgreSQL (") + what + "): " + why);
  }

  std::string url_;
  bool prepare_;
  PGconn* conn_ = nullptr;
};

std::string_view Hash(const SecretHash& h) { return {reinterpret_cast<const char*>(h.data()), h.size()}; }

class PgStore final : public Store {
 public:
  PgStore(const std::string& url, const std::string& readUrl)
      : url_(url), readUrl_(readUrl), writer_(url), reader_(url) {
    {
      // Two servers starting at once must not both create the tables; the
      // lock goes with the connection.
      Connection boot(url, /*prepare=*/false);
      // The lock query returns a row, which Command would refuse as not PGRES_COMMAND_OK, so it
      // goes straight to PQexec. The comma operator connects first; raw() would be null otherwise.
      Result lock(PQexec((boot.Ensure(), boot.raw()), "SELECT pg_advisory_lock(7261001)"));
      boot.Command(kSchema);
    }
    // Comes after the schema block, because preparing the statements needs the tables. It also
    // makes an unreachable primary fail the construction rather than the first commit.
    writer_.Ensure();
  }
  // The thread has to be joined before the members it uses go away, and destroying a joinable
  // std::thread would end the process.
  ~PgStore() override { StopListening(); }

  bool Shared() const override { return true; }

  LoadedFrom Load(const LoadSink& sink) override {
    // A connection of its own, one snapshot for every page.
    Connection c(url_);
    if (!readUrl_.empty()) {
      try {
        Connection replica(readUrl_);
        // Must finish before LoadFrom begins, as the replica's snapshot is fixed by the first
        // query there. `c` serves only to ask the primary for its log position, unless the load
        // falls back to it.
        CatchUp(c, replica);
        LoadFrom(replica, sink);
        // exchange returns the old value, so the line is logged only when reads move to the
        // replica, not at each load.
        if (!readOk_.exchange(true)) std::fprintf(stderr, "popquiz-server: reading from the replica\n");
        return LoadedFrom::kReplica;
      } catch (const StoreError& e) {
        // What a failed read gave the sink is read again below, from a
        // snapshot at least as new; anything it had that is gone since
        // comes as a notice.
        std::fprintf(stderr, "popquiz-server: the replica cannot be read (%s); reading the primary instead\n",
                     e.what());
        readOk_ = false;
      }
    }
    LoadFrom(c, sink);
    return LoadedFrom::kPrimary;
  }

  void Commit(std::vector<WriteOp*>& ops) override {
    // A batch that failed may have left lines behind; without this they would be announced with
    // the next one.
    notices_.clear();
    notice_.clear();
    try {
      writer_.Command("BEGIN");
      // The first op decides for the whole batch, so it must not be empty, and reports must not be
      // mixed with other kinds: Reports takes every op with std::get<ReportOp>, which throws on
      // another type.
      if (std::holds_alternative<ReportOp>(*ops.front())) {
        Reports(ops);
      } else {
        for (WriteOp* op : ops) std::visit([this](auto& o) { One(o); }, *op);
      }
      FlushNotice();
      // PostgreSQL delivers these only once the transaction commits, so a batch rolled back
      // announces nothing.
      for (const std::string& n : notices_) writer_.Run("notify", {n}, PGRES_TUPLES_OK);
      writer_.Command("COMMIT");
    } catch (const StoreError&) {
      // When the connection is lost, the server ends the transaction by itself. When it still
      // stands, the ROLLBACK is needed before the next BEGIN; if even that fails, the connection
      // is dropped so that the next batch starts on a new one.
      if (writer_.raw() && PQstatus(writer_.raw()) == CONNECTION_OK) {
        try {
          writer_.Command("ROLLBACK");
        } catch (const StoreError&) {
          writer_.Drop();
        }
      }
      throw;
    }
  }

  std::optional<Player> FindBySecret(const SecretHash& hash) override {
    // A libpq connection may serve one thread at a time, and Ping uses the same one.
    std::lock_guard lock(readerMutex_);
    Result r = reader_.Run("find_by_secret", {Hash(hash)}, PGRES_TUPLES_OK, 1);
    if (PQntuples(r.get()) != 1) return std::nullopt;
    return Player{ToInt(PQgetvalue(r.get(), 0, 0)), PQgetvalue(r.get(), 0, 1), PQgetvalue(r.get(), 0, 2),
                  PQgetvalue(r.get(), 0, 3), ToInt(PQgetvalue(r.get(), 0, 4))};
  }

  bool Ping() override {
    std::lock_guard lock(readerMutex_);
    try {
      reader_.Run("ping", {}, PGRES_TUPLES_OK);
      return true;
    } catch (const StoreError&) {
      return false;
    }
  }

  void Listen(ChangeSink* sink) override {
    sink_ = sink;
    listener_ = std::make_unique<Connection>(url_);
    // LISTEN is in force from here, but nothing is read until Deliver starts the thread. Notices
    // sent in between wait on the connection, so a load done between the two calls loses no
    // change.
    StartListening(*listener_);
  }

  void Deliver() override {
    // Set before the thread starts; ListenLoop would otherwise see false and return at once.
    listening_ = true;
    thread_ = std::thread([this] { ListenLoop(); });
  }

  void StopListening() override {
    listening_ = false;
    // The loop looks at listening_ again after at most 100 ms of polling, so an idle listener ends
    // quickly. A second call finds nothing to join.
    if (thread_.joinable()) thread_.join();
  }

 private:
  static void LoadFrom(Connection& c, const LoadSink& sink) {
    // Repeatable read keeps the snapshot of the first query for all pages, so players and scores
    // fit together although commits go on meanwhile.
    c.Command("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    const std::string page = std::to_string(kLoadPage);
    // Pages resume after the last id seen instead of using OFFSET, so each one starts straight
    // from the primary key index. Identity values start at 1, so 0 lies before the first.
    for (std::int64_t after = 0;;) {
      Result r = c.Run("load_players", {std::to_string(after), page}, PGRES_TUPLES_OK);
      const int rows = PQntuples(r.get());
      for (int i = 0; i < rows; ++i) {
        Player p{ToInt(PQgetvalue(r.get(), i, 0)), PQgetvalue(r.get(), i, 1), PQgetvalue(r.get(), i, 2),
                 PQgetvalue(r.get(), i, 3), ToInt(PQgetvalue(r.get(), i, 4))};
        after = p.id;
        sink.player(std::move(p), HexHash(PQgetvalue(r.get(), i, 5)));
      }
      if (rows < kLoadPage) break;
    }
    std::string board;
    // The place to resume is a pair, compared as a row: after ('b', 7) comes ('b', 8), and then
    // ('c', 1) although 1 is less than 7. `board` and `after` must therefore move together.
    for (std::int64_t after = 0;;) {
      Result r = c.Run("load_scores", {board, std::to_string(after), page}, PGRES_TUPLES_OK);
      const int rows = PQntuples(r.get());
      for (int i = 0; i < rows; ++i) {
        board = PQgetvalue(r.get(), i, 0);
        after = ToInt(PQgetvalue(r.get(), i, 1));
        sink.score(board, after, ToInt(PQgetvalue(r.get(), i, 2)), ToInt(PQgetvalue(r.get(), i, 3)));
      }
      if (rows < kLoadPage) break;
    }
    c.Command("COMMIT");
  }

  // Waits until the replica has replayed all the primary had written when
  // asked: every commit made before this load began is then in the
  // replica's snapshot, and every later one comes as a notice.
  static void CatchUp(Connection& primary, Connection& replica) {
    Result end = primary.Run("wal_end", {}, PGRES_TUPLES_OK);
    const std::string lsn = PQgetvalue(end.get(), 0, 0);
    const auto deadline = std::chrono::steady_clock::now() + kCatchUp;
    for (;;) {
      Result r = replica.Run("replayed", {lsn}, PGRES_TUPLES_OK);
      // Booleans arrive as "t" or "f". A server not in recovery would never report a replay
      // position far enough, so it is refused at once instead of after the full wait.
      if (std::strcmp(PQgetvalue(r.get(), 0, 0), "t") != 0)
        throw StoreError("--db-read names a server that is no standby");
      if (std::strcmp(PQgetvalue(r.get(), 0, 1), "t") == 0) return;
      if (std::chrono::steady_clock::now() > deadline) throw StoreError("the replica has not caught up in 3 s");
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  void Note(const std::string& line) {
    // The 1 is for the newline. With 6980 bytes gathered, a line of 30 makes 7011, so the notice
    // is closed and the line opens the next. Lines are never split, since Apply parses each notice
    // on its own.
    if (notice_.size() + line.size() + 1 > kNoticeBytes) FlushNotice();
    notice_ += line;
    notice_ += '\n';
  }
  void FlushNotice() {
    if (!notice_.empty()) notices_.push_back(std::move(notice_));
    // A moved-from string has unspecified content, so it is emptied explicitly before it is filled
    // again.
    notice_.clear();
  }

  void One(CreateOp& op) {
    Result r = writer_.Run(
        "insert_player",
        {op.player.publicId, Hash(op.hash), op.player.name, op.player.fold, std::to_string(op.player.createdMs)},
        PGRES_TUPLES_OK, 1u << 1);
    // No row comes back when any unique column clashes, so `taken` covers the public id and the
    // secret hash as well as the folded name.
    op.taken = PQntuples(r.get()) == 0;
    if (op.taken) return;
    op.player.id = ToInt(PQgetvalue(r.get(), 0, 0));
    // The name goes last because it may hold spaces: Apply cuts the other fields at a space and
    // takes the rest of the line as the name. The fold is not sent; the receiver computes it.
    Note("p " + std::to_string(op.player.id) + " " + std::to_string(op.player.createdMs) + " " + op.player.publicId +
         " " + op.player.name);
  }

  void One(RenameOp& op) {
    // Another process may take the name between our look and our write;
    // the unique index decides, and only this rename is undone.
    writer_.Command("SAVEPOINT rename");
    try {
      Result r = writer_.Run("rename", {std::to_string(op.id), op.name, op.fold}, PGRES_COMMAND_OK);
      op.result = std::strcmp(PQcmdTuples(r.get()), "1") == 0 ? RenameOp::kOk : RenameOp::kGone;
      writer_.Command("RELEASE SAVEPOINT rename");
    } catch (const StoreError&) {
      // With the connection gone, the transaction is gone too. Carrying on would make Command
      // reconnect and run outside any BEGIN.
      if (!writer_.raw()) throw;
      // After an error PostgreSQL refuses every command in the transaction until it is rolled
      // back; going back to the savepoint keeps the batch's earlier ops.
      writer_.Command("ROLLBACK TO SAVEPOINT rename");
      Result e = writer_.Run("exists", {std::to_string(op.id)}, PGRES_TUPLES_OK);
      op.result = PQntuples(e.get()) ? RenameOp::kTaken : RenameOp::kGone;
    }
    if (op.result == RenameOp::kOk) Note("n " + std::to_string(op.id) + " " + op.name);
  }

  void One(DeleteOp& op) {
    Result r = writer_.Run("delete_player", {std::to_string(op.id)}, PGRES_TUPLES_OK);
    op.gone = PQntuples(r.get()) == 0;
    if (!op.gone) Note("d " + std::to_string(op.id));
  }

  // std::visit needs an overload for every alternative of the variant; batches of reports take the
  // path through Reports.
  void One(ReportOp&) {}

  // All of a batch's reports in two statements a board: lock the players'
  // rows and read their scores, then write every changed row at once.
  void Reports(std::vector<WriteOp*>& ops) {
    std::vector<std::string> boards;
    for (WriteOp* op : ops) {
      const auto& b = std::get<ReportOp>(*op).board;
      if (std::find(boards.begin(), boards.end(), b) == boards.end()) boards.push_back(b);
    }
    for (const std::string& board : boards) {
      std::vector<ReportOp*> mine;
      std::vector<std::int64_t> ids;
      for (WriteOp* op : ops)
        if (auto& r = std::get<ReportOp>(*op); r.board == board) {
          mine.push_back(&r);
          ids.push_back(r.player);
        }
      // Rows are locked in id order, so two processes reporting on the same board wait for each
      // other instead of deadlocking over its players. The locks last until the transaction ends,
      // so no other process changes a score between this read and the upsert.
      Result cur = writer_.Run("lock_rows", {board, IntArray(ids)}, PGRES_TUPLES_OK);
      struct Row {
        std::int64_t created;
        std::optional<ScoreState> state;
      };
      std::unordered_map<std::int64_t, Row> rows;
      for (int i = 0; i < PQntuples(cur.get()); ++i) {
        Row row{ToInt(PQgetvalue(cur.get(), i, 1)), std::nullopt};
        // The LEFT JOIN gives NULLs for a player without a score on this board. `best` is NOT NULL
        // in the table, so a NULL here can only mean that no row exists.
        if (!PQgetisnull(cur.get(), i, 2))
          row.state = ScoreState{ToInt(PQgetvalue(cur.get(), i, 2)), ToInt(PQgetvalue(cur.get(), i, 3)),
                                 ToInt(PQgetvalue(cur.get(), i, 4)), ToInt(PQgetvalue(cur.get(), i, 5)),
                                 ToInt(PQgetvalue(cur.get(), i, 6))};
        rows.emplace(ToInt(PQgetvalue(cur.get(), i, 0)), std::move(row));
      }
      std::vector<std::int64_t> player, best, reported, reached, since, seq;
      for (ReportOp* r : mine) {
        auto it = rows.find(r->player);
        // lock_rows returns only players that exist, so a missing id means the player was deleted.
        // The rest of the batch goes on.
        if (it == rows.end()) {
          r->gone = true;
          continue;
        }
        r->result = ApplyReport(it->second.state, it->second.created, r->score, r->seq, r->nowMs);
        if (!r->result.changed) continue;
        const ScoreState& s = r->result.state;
        // The six arrays grow together: unnest makes row i from element i of each, so a value
        // added to one must be added to all.
        player.push_back(r->player);
        best.push_back(s.best);
        reported.push_back(s.reported);
        reached.push_back(s.reachedMs);
        since.push_back(s.sinceMs);
        seq.push_back(s.seq);
        Note("s " + board + " " + std::to_string(r->player) + " " + std::to_string(s.best) + " " +
             std::to_string(s.reachedMs));
      }
      if (player.empty()) continue;
      // PostgreSQL rejects an upsert that touches one row twice, so the arrays may name a player
      // only once for a board.
      writer_.Run("upsert_scores",
                  {board, IntArray(player), IntArray(best), IntArray(reported), IntArray(reached), IntArray(since),
                   IntArray(seq)},
                  PGRES_COMMAND_OK);
    }
  }

  void StartListening(Connection& c) {
    c.Ensure();
    // LISTEN belongs to the session and is repeated after each reconnect. The channel name here,
    // in kChannel and in the "notify" statement must stay the same.
    c.Command("LISTEN popquiz");
  }

  void ListenLoop() {
    bool fresh = true;  // the first connection was made before the load
    while (listening_) {
      if (!fresh) {
        try {
          // Listening starts before Resync reads the tables; the other way round, a commit between
          // the two would be in neither.
          StartListening(*listener_);
          // What happened while nobody listened is only in the tables.
          sink_->Resync();
        } catch (const StoreError& e) {
          std::fprintf(stderr, "popquiz-server: listening for other servers' writes: %s\n", e.what());
          listener_->Drop();
          // Ten naps of 50 ms make half a second between attempts, yet a stop is noticed within
          // one nap.
          for (int i = 0; i < 10 && listening_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
          continue;
        }
      }
      fresh = false;
      while (listening_) {
        PGconn* c = listener_->raw();
        if (!c || PQstatus(c) != CONNECTION_OK) break;
        pollfd pfd{PQsocket(c), POLLIN, 0};
        // The 100 ms limit lets the loop notice a stop. A negative result, such as an interrupting
        // signal, just polls again.
        if (::poll(&pfd, 1, 100) < 0) continue;
        if (!PQconsumeInput(c)) {
          listener_->Drop();
          break;
        }
        while (PGnotify* n = PQnotifies(c)) {
          // The listener also receives what this process's own writer announced, so the sink must
          // cope with changes it already knows.
          if (std::strcmp(n->relname, kChannel) == 0) Apply(n->extra);
          PQfreemem(n);
        }
      }
    }
  }

  void Apply(std::string_view text) {
    while (!text.empty()) {
      const auto nl = text.find('\n');
      std::string_view line = text.substr(0, nl);
      text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
      // Cuts the next word off `line` and leaves the rest there; at the end of the line it yields
      // an empty view.
      auto field = [&line]() {
        const auto sp = line.find(' ');
        std::string_view f = line.substr(0, sp);
        line = sp == std::string_view::npos ? std::string_view() : line.substr(sp + 1);
        return f;
      };
      auto num = [](std::string_view s) {
        std::int64_t v = 0;
        std::from_chars(s.data(), s.data() + s.size(), v);
        return v;
      };
      const std::string_view kind = field();
      if (kind == "s") {
        const std::string board(field());
        // The commas separate declarations, which run left to right, so the fields are taken in
        // order; as arguments of one call their order would be unspecified. "s daily 42 900 17"
        // gives player 42, best 900 and reached 17.
        const std::int64_t player = num(field()), best = num(field()), reached = num(field());
        sink_->ScoreSeen(board, player, best, reached);
      } else if (kind == "p") {
        Player p;
        p.id = num(field());
        p.createdMs = num(field());
        p.publicId = std::string(field());
        p.name = std::string(line);
        p.fold = FoldName(p.name);
        sink_->PlayerSeen(p);
      } else if (kind == "n") {
        const std::int64_t id = num(field());
        const std::string name(line);
        sink_->PlayerRenamed(id, name, FoldName(name));
      } else if (kind == "d") {
        sink_->PlayerGone(num(field()));
      }
    }
  }

  std::string url_;
  std::string readUrl_;
  std::atomic<bool> readOk_{false};  // the last load came from the replica
  // Used without a lock, as are notices_ and notice_, so commits must not overlap.
  Connection writer_;
  Connection reader_;
  std::mutex readerMutex_;
  std::unique_ptr<Connection> listener_;
  // Not owned. It must outlive the listener thread, which makes the calls on it.
  ChangeSink* sink_ = nullptr;
  std::atomic<bool> listening_{false};
  std::thread thread_;
  std::vector<std::string> notices_;
  std::string notice_;
};

}  // namespace

// Throws StoreError when the primary cannot be reached; the replica is not contacted before the
// first Load.
std::unique_ptr<Store> OpenPgStore(const std::string& url, const std::string& readUrl) {
  return std::make_unique<PgStore>(url, readUrl);
}

}  // namespace srv
