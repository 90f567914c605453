// SPDX-License-Identifier: MIT
#pragma once

// A steady load through nginx over TLS, as many phones would make it: 64
// connections kept alive, each for its own players, sending their score
// reports (each with the next seq of its player, and the seq as the score)
// with a read of the board between them. Every answer is kept with when it
// was asked and answered, so a test can say what failed at which moment
// and which reports were acknowledged.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace hosttest {

struct Outcome {
  double asked = 0, answered = 0;  // seconds since the load began
  long status = 0;                 // 0: no answer (the connection failed or timed out)
  bool report = false;
  int player = 0;
  std::int64_t seq = 0;
  // Sent again on a fresh connection after a kept-alive one was closed
  // under it before any answer came, as browsers do.
  bool resent = false;
};

class Load {
 public:
  static constexpr int kConnections = 64;
  struct Player {
    std::string id, secret;
  };
  // Makes `players` accounts through `url` first.
  Load(std::string url, std::string ca, int players);
  ~Load();
  void Start();
  void Stop();
  double Now() const;  // on the outcomes' clock
  // What has been answered so far (a copy).
  std::vector<Outcome> Outcomes();
  const std::vector<Player>& players() const { return players_; }

 private:
  void Run();
  std::string url_, ca_;
  std::vector<Player> players_;
  std::chrono::steady_clock::time_point start_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::vector<Outcome> outcomes_;
};

}  // namespace hosttest
