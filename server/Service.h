// SPDX-License-Identifier: MIT
#pragma once

// Accounts and boards behind the API: the in-memory directory and boards
// that reads are answered from, and the writer that puts every change into
// the database first. Writes queue up and go in group commits: whatever
// arrived while one transaction was being made durable goes into the next,
// and each is answered only once its transaction has committed.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "server/Board.h"
#include "server/Directory.h"
#include "server/Metrics.h"
#include "server/Store.h"

namespace srv {

std::int64_t NowMs();

class Service final : public ChangeSink {
 public:
  static constexpr std::size_t kMaxBatch = 1024;
  static constexpr std::size_t kMaxQueue = 200000;  // beyond it a write is refused (503), not queued

  Service(std::unique_ptr<Store> store, std::string boardId, Metrics& metrics);
  ~Service() override;

  void Start();
  // Commits what is queued, then stops the writer.
  void Stop();

  Board* FindBoard(std::string_view id) { return id == boardId_ ? &board_ : nullptr; }
  const std::string& BoardId() const { return boardId_; }
  Directory& directory() { return directory_; }
  Metrics& metrics() { return metrics_; }

  // The player a bearer secret belongs to, or none; `unavailable` when the
  // database could not be asked, which says nothing of the secret.
  struct Auth {
    std::optional<std::int64_t> player;
    bool unavailable = false;
  };
  Auth Authenticate(std::string_view secret);

  // `done` runs on the writer's thread after the commit (ok) or its failure.
  using Done = std::function<void(WriteOp& op, bool ok)>;
  // False when the queue is full; `done` is then never called.
  bool Submit(WriteOp op, Done done);
  // Many at once, so that they can share one transaction (the bulk seeding).
  void SubmitAll(std::vector<std::pair<WriteOp, Done>>&& ops);

  bool Healthy() { return store_->Ping(); }

  // ChangeSink: the other processes' writes.
  void PlayerSeen(const Player& p) override;
  void PlayerRenamed(std::int64_t id, const std::string& name, const std::string& fold) override;
  void PlayerGone(std::int64_t id) override;
  void ScoreSeen(const std::string& board, std::int64_t player, std::int64_t best, std::int64_t reachedMs) override;
  void Resync() override;

 private:
  struct Job {
    WriteOp op;
    Done done;
  };
  void LoadAll(bool prune);
  void WriterLoop();
  void TakeBatch(std::vector<std::unique_ptr<Job>>& batch);
  void RunBatch(std::vector<std::unique_ptr<Job>>& batch);
  void ApplyToMemory(WriteOp& op);

  std::unique_ptr<Store> store_;
  std::string boardId_;
  Metrics& metrics_;
  Directory directory_;
  Board board_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::unique_ptr<Job>> queue_;
  bool stopping_ = false;
  std::thread writer_;
  std::mutex findMutex_;
};

}  // namespace srv
