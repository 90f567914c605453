// SPDX-License-Identifier: MIT
#include "server/Seed.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <unordered_set>

#include "server/Names.h"
#include "server/Service.h"

namespace srv {

// Fills a database by running a Service: the loop builds accounts and queues them in chunks, and
// on the writer's thread each account's callback writes its secret and queues its score. Both
// threads share the counters under one mutex, and an account stays outstanding until its report is
// answered or a step fails. The callbacks hold references to locals, so the function waits for
// zero outstanding before it stops the service.
int Seed(const std::string& db, const std::string& board, std::int64_t count, const std::string& secretsFile) {
  int out = -1;
  if (!secretsFile.empty()) {
    out = ::open(secretsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0) {
      std::fprintf(stderr, "popquiz-server: cannot write %s\n", secretsFile.c_str());
      return 1;
    }
  }
  Metrics metrics;
  std::unique_ptr<Service> service;
  try {
    service = std::make_unique<Service>(OpenStore(db), board, metrics);
    service->Start();
  } catch (const StoreError& e) {
    std::fprintf(stderr, "popquiz-server: %s\n", e.what());
    return 1;
  }
  const auto start = std::chrono::steady_clock::now();
  std::mutex mutex;
  std::condition_variable cv;
  std::int64_t outstanding = 0, made = 0, failed = 0;
  // Eight chunks of 1024. It must not be smaller than one chunk: accounts in an unsent chunk count
  // as outstanding too, and the wait would then never end.
  constexpr std::int64_t kWindow = 8192;
  constexpr std::int64_t kYearMs = 365LL * 24 * 3600 * 1000;

  auto finished = [&](bool ok) {
    std::lock_guard lock(mutex);
    --outstanding;
    if (ok)
      ++made;
    else
      ++failed;
    cv.notify_all();
  };
  // Accounts go in chunks of a transaction's size, so that each chunk is
  // one commit; each account's report follows once the account exists.
  std::vector<std::pair<WriteOp, Service::Done>> chunk;
  std::unordered_set<std::string> drawn;
  Service* svc = service.get();
  for (std::int64_t i = 0; i < count; ++i) {
    {
      std::unique_lock lock(mutex);
      cv.wait(lock, [&] { return outstanding < kWindow; });
      if (failed) break;
      ++outstanding;
    }
    Directory& dir = service->directory();
    CreateOp op;
    // Names of the chunks not yet written are taken too.
    op.player.name =
        GenerateName(Lang::kEn, [&](const std::string& fold) { return dir.NameTaken(fold) || drawn.count(fold); });
    op.player.fold = FoldName(op.player.name);
    drawn.insert(op.player.fold);
    op.player.publicId = NewPublicId();
    // Drawn in seconds because a year has 31,536,000 of them, which fits 32 bits, while its
    // milliseconds do not.
    op.player.createdMs = NowMs() - std::int64_t(RandomBelow(std::uint32_t(kYearMs / 1000))) * 1000;
    std::string secret = NewSecret();
    op.hash = *HashSecret(secret);
    // Scores spread over a range where many players share one, as on a
    // real board.
    const std::int64_t score = RandomBelow(100001);
    chunk.emplace_back(std::move(op), [&, svc, secret, score](WriteOp& w, bool ok) {
      auto& c = std::get<CreateOp>(w);
      if (!ok || c.taken) return finished(false);
      if (out >= 0) {
        const std::string line = secret + "\n";
        if (::write(out, line.data(), line.size()) != ssize_t(line.size())) return finished(false);
      }
      // The id exists only after the commit, so the report is queued from here, on the writer's
      // thread, which holds no queue lock while callbacks run.
      svc->Submit(ReportOp{board, c.player.id, score, std::nullopt},
                  [&](WriteOp& r, bool ok2) { finished(ok2 && !std::get<ReportOp>(r).gone); });
    });
    // The second condition sends the short last chunk: 2500 accounts go as 1024, 1024 and 452.
    // SubmitAll leaves the vector empty for the next round.
    if (chunk.size() == Service::kMaxBatch || i + 1 == count) service->SubmitAll(std::move(chunk));
  }
  // Accounts are left here only when a failure broke the loop; they are already counted, so their
  // callbacks must run for the wait below to end.
  if (!chunk.empty()) service->SubmitAll(std::move(chunk));
  {
    std::unique_lock lock(mutex);
    cv.wait(lock, [&] { return outstanding == 0; });
  }
  service->Stop();
  if (out >= 0) ::close(out);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("seeded %lld players in %.1f s\n", (long long)made, seconds);
  if (failed) std::fprintf(stderr, "popquiz-server: %lld writes failed\n", (long long)failed);
  return failed ? 1 : 0;
}

}  // namespace srv
