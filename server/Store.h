// SPDX-License-Identifier: MIT
#pragma once

// Where accounts and scores are kept for good: one interface, a SQLite and
// a PostgreSQL implementation. Writes arrive in batches, and a batch is one
// transaction: every write in it is durable when Commit returns, or none is.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "server/Directory.h"
#include "server/Secrets.h"
#include "server/Trust.h"

namespace srv {

// A failure of the database (gone, full, refused); its text is for the
// server's own log, never for a client.
struct StoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct CreateOp {
  Player player;  // id is set when the row is made
  SecretHash hash;
  bool taken = false;  // the name (or, by a one-in-2^128 chance, the id) is in use
};
struct RenameOp {
  std::int64_t id;
  std::string name, fold;
  enum Result { kOk, kTaken, kGone } result = kOk;
};
struct DeleteOp {
  std::int64_t id;
  bool gone = false;
};
struct ReportOp {
  std::string board;
  std::int64_t player;
  std::int64_t score;
  std::optional<std::int64_t> seq;
  std::int64_t nowMs = 0;
  bool gone = false;
  Applied result;
};
using WriteOp = std::variant<CreateOp, RenameOp, DeleteOp, ReportOp>;

// What the other processes on a shared database did, as their notices tell.
class ChangeSink {
 public:
  virtual ~ChangeSink() = default;
  virtual void PlayerSeen(const Player& p) = 0;
  virtual void PlayerRenamed(std::int64_t id, const std::string& name, const std::string& fold) = 0;
  virtual void PlayerGone(std::int64_t id) = 0;
  virtual void ScoreSeen(const std::string& board, std::int64_t player, std::int64_t best, std::int64_t reachedMs) = 0;
  // The notices were interrupted: read everything again.
  virtual void Resync() = 0;
};

struct LoadSink {
  std::function<void(Player&&, const SecretHash&)> player;
  std::function<void(const std::string& board, std::int64_t player, std::int64_t best, std::int64_t reachedMs)> score;
};

// Where a load was read: the primary, or a streaming replica of it.
enum class LoadedFrom { kPrimary, kReplica };

class Store {
 public:
  virtual ~Store() = default;
  // Whether other processes may write the same database.
  virtual bool Shared() const = 0;
  // Everything, from one snapshot that holds every commit made before the
  // call (on a replica too: it waits for the replica to have them).
  virtual LoadedFrom Load(const LoadSink& sink) = 0;
  // One transaction for all of `ops`, which are all of one kind (reports
  // for distinct players and boards); throws StoreError and then nothing of
  // it was written. Called from one thread only.
  virtual void Commit(std::vector<WriteOp*>& ops) = 0;
  // An account another process made since the load (shared stores only).
  virtual std::optional<Player> FindBySecret(const SecretHash& hash) = 0;
  virtual bool Ping() = 0;
  // Shared stores: start listening before the load, deliver after it.
  virtual void Listen(ChangeSink*) {}
  virtual void Deliver() {}
  virtual void StopListening() {}
};

struct StoreOptions {
  // SQLite: flush the WAL at every commit (FULL), or leave it to the kernel
  // until the next checkpoint (NORMAL): see SqliteStore.h.
  bool sqliteFullSync = true;
  // PostgreSQL: a streaming replica of the database that the loads are read
  // from (empty: none); see PgStore.h.
  std::string readUrl;
};

// "sqlite:PATH" or "postgresql://…" (also "postgres://…"); throws
// StoreError with a message for the operator.
std::unique_ptr<Store> OpenStore(const std::string& url, const StoreOptions& options = {});

}  // namespace srv
