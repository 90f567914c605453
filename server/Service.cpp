// SPDX-License-Identifier: MIT
#include "server/Service.h"

#include <pthread.h>

#include <chrono>
#include <cstdio>
#include <set>
#include <unordered_set>

namespace srv {

// Keeps an in-memory directory and one board in step with the store. A write goes from Submit into
// the queue; the writer's thread takes a batch of one kind, commits it, applies the outcome to
// memory and then calls the callbacks. Other processes' changes arrive through the ChangeSink
// methods and touch memory only. mutex_ guards the queue and the stop flag but is not held during
// a commit, so requests can queue while a batch is written.
std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

Service::Service(std::unique_ptr<Store> store, std::string boardId, Metrics& metrics)
    : store_(std::move(store)), boardId_(std::move(boardId)), metrics_(metrics) {}

// Destroying a std::thread that is still joinable ends the process, so the writer is joined here
// if Stop was not called before.
Service::~Service() { Stop(); }

void Service::Start() {
  // Listening starts before the load, so nothing another process writes in
  // between can fall through; the notices queued meanwhile follow the load.
  store_->Listen(this);
  LoadAll(false);
  store_->Deliver();
  writer_ = std::thread([this] {
    pthread_setname_np(pthread_self(), "pq-writer");
    WriterLoop();
  });
}

void Service::Stop() {
  {
    std::lock_guard lock(mutex_);
    // A later call, such as the destructor's after an explicit Stop, finds the thread joined and
    // has nothing left to do.
    if (stopping_ && !writer_.joinable()) return;
    stopping_ = true;
  }
  wake_.notify_all();
  if (writer_.joinable()) writer_.join();
  store_->StopListening();
}

// Overwrites entries with what the store sends; with prune it also drops ids the store no longer
// has. If memory holds 1, 2 and 3 and the load gives 1 and 3, then 2 goes. The first load fills
// empty memory and needs no pruning.
void Service::LoadAll(bool prune) {
  std::unordered_set<std::int64_t> players, scored;
  LoadSink sink;
  sink.player = [&](Player&& p, const SecretHash& hash) {
    if (prune) players.insert(p.id);
    directory_.Put(p, hash);
  };
  sink.score = [&](const std::string& board, std::int64_t player, std::int64_t best, std::int64_t reachedMs) {
    if (board != boardId_) return;
    if (prune) scored.insert(player);
    board_.Set(player, best, reachedMs);
  };
  const LoadedFrom from = store_->Load(sink);
  (from == LoadedFrom::kReplica ? metrics_.loadsFromReplica : metrics_.loadsFromPrimary)++;
  if (!prune) return;
  for (std::int64_t id : directory_.Ids())
    if (!players.count(id)) directory_.Erase(id);
  for (std::int64_t id : board_.Players())
    if (!scored.count(id)) board_.Erase(id);
}

Service::Auth Service::Authenticate(std::string_view secret) {
  const auto hash = HashSecret(secret);
  if (!hash) return {};
  if (auto id = directory_.ByHash(*hash)) return {id};
  // With an unshared store memory already holds the accounts, so a miss is final.
  if (!store_->Shared()) return {};
  // Made by another process, and its notice has not come yet (or it came
  // without the hash, which notices never carry).
  std::optional<Player> p;
  try {
    std::lock_guard lock(findMutex_);
    p = store_->FindBySecret(*hash);
  } catch (const StoreError& e) {
    metrics_.dbErrors++;
    std::fprintf(stderr, "popquiz-server: looking up an account failed: %s\n", e.what());
    // Not a 401: a client takes that as its account gone for good.
    return {std::nullopt, true};
  }
  if (!p) return {};
  directory_.Put(*p, hash);
  return {p->id};
}

bool Service::Submit(WriteOp op, Done done) {
  {
    std::lock_guard lock(mutex_);
    if (queue_.size() >= kMaxQueue || stopping_) return false;
    queue_.push_back(std::make_unique<Job>(Job{std::move(op), std::move(done)}));
  }
  wake_.notify_one();
  return true;
}

// Queues the whole group under one lock, so the writer cannot wake to a part of it. Unlike Submit
// it checks neither the cap nor the stop flag, so the caller must bound what it sends.
void Service::SubmitAll(std::vector<std::pair<WriteOp, Done>>&& ops) {
  {
    std::lock_guard lock(mutex_);
    for (auto& [op, done] : ops) queue_.push_back(std::make_unique<Job>(Job{std::move(op), std::move(done)}));
  }
  ops.clear();
  wake_.notify_one();
}

void Service::WriterLoop() {
  std::vector<std::unique_ptr<Job>> batch;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return !queue_.empty() || stopping_; });
      if (queue_.empty()) return;  // stopping, and all is written
      TakeBatch(batch);
    }
    RunBatch(batch);
    batch.clear();
  }
}

// Writes of one kind, in the order they came; reports of distinct players
// only, since a player's second report must see the first one's result.
void Service::TakeBatch(std::vector<std::unique_ptr<Job>>& batch) {
  // The caller holds mutex_ and has seen that the queue is not empty. Create, create, rename,
  // create makes three batches, since a run ends at the first write of another kind instead of
  // skipping over it.
  const std::size_t kind = queue_.front()->op.index();
  std::set<std::pair<std::string, std::int64_t>> reporters;
  while (!queue_.empty() && batch.size() < kMaxBatch && queue_.front()->op.index() == kind) {
    if (auto* r = std::get_if<ReportOp>(&queue_.front()->op))
      if (!reporters.emplace(r->board, r->player).second) break;
    batch.push_back(std::move(queue_.front()));
    queue_.pop_front();
  }
}

void Service::RunBatch(std::vector<std::unique_ptr<Job>>& batch) {
  std::vector<WriteOp*> ops;
  ops.reserve(batch.size());
  const std::int64_t now = NowMs();
  for (auto& job : batch) {
    if (auto* r = std::get_if<ReportOp>(&job->op)) r->nowMs = now;
    ops.push_back(&job->op);
  }
  bool ok = true;
  try {
    store_->Commit(ops);
  } catch (const StoreError& e) {
    ok = false;
    metrics_.dbErrors++;
    std::fprintf(stderr, "popquiz-server: a write of %zu changes failed: %s\n", ops.size(), e.what());
  }
  if (ok) {
    if (std::holds_alternative<ReportOp>(batch.front()->op)) {
      metrics_.batches++;
      metrics_.reportsCommitted += std::int64_t(batch.size());
    }
    // Done before the callbacks, so a client that has its answer can already read the change;
    // after a failed commit memory stays as it was.
    for (auto& job : batch) ApplyToMemory(job->op);
  }
  for (auto& job : batch) {
    try {
      job->done(job->op, ok);
    } catch (const std::exception& e) {
      // One answer that could not be made must not stop the writer.
      std::fprintf(stderr, "popquiz-server: answering a write failed: %s\n", e.what());
    }
  }
}

// Commit has left each write's outcome in the op itself; a taken name, a player already gone or a
// report that changed nothing leaves memory alone.
void Service::ApplyToMemory(WriteOp& op) {
  if (auto* c = std::get_if<CreateOp>(&op)) {
    if (!c->taken) directory_.Put(c->player, c->hash);
  } else if (auto* r = std::get_if<RenameOp>(&op)) {
    if (r->result == RenameOp::kOk) directory_.Rename(r->id, r->name, r->fold);
  } else if (auto* d = std::get_if<DeleteOp>(&op)) {
    if (!d->gone) PlayerGone(d->id);
  } else if (auto* s = std::get_if<ReportOp>(&op)) {
    if (!s->gone && s->result.changed && s->board == boardId_)
      board_.Set(s->player, s->result.state.best, s->result.state.reachedMs);
  }
}

void Service::PlayerSeen(const Player& p) {
  // Known already (this process made it): keep the hash it knows.
  if (directory_.ById(p.id)) return;
  // Authenticate misses this account by hash at first, then asks the store and fills the hash in.
  directory_.Put(p, std::nullopt);
}

void Service::PlayerRenamed(std::int64_t id, const std::string& name, const std::string& fold) {
  directory_.Rename(id, name, fold);
}

void Service::PlayerGone(std::int64_t id) {
  directory_.Erase(id);
  board_.Erase(id);
}

void Service::ScoreSeen(const std::string& board, std::int64_t player, std::int64_t best, std::int64_t reachedMs) {
  if (board == boardId_) board_.Set(player, best, reachedMs);
}

// Prunes, because a deletion may be among the notices that were lost.
void Service::Resync() { LoadAll(true); }

}  // namespace srv
