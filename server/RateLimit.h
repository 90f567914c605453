// SPDX-License-Identifier: MIT
#pragma once

// Token buckets by key (a client address, a player): `rate` requests a
// second with a burst of `burst`. Sharded, so threads rarely meet on a lock;
// old buckets are swept so a stream of new addresses cannot grow the table
// without end.

#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace srv {

class RateLimit {
 public:
  RateLimit(double rate, double burst) : rate_(rate), burst_(burst) {}
  bool Off() const { return rate_ <= 0; }
  // True when the request may go ahead.
  bool Allow(const std::string& key);

 private:
  struct Bucket {
    double tokens;
    std::chrono::steady_clock::time_point at;
  };
  struct Shard {
    std::mutex mutex;
    std::unordered_map<std::string, Bucket> buckets;
    std::chrono::steady_clock::time_point swept{};
  };
  double rate_, burst_;
  std::array<Shard, 16> shards_;
};

}  // namespace srv
