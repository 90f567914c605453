// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <random>

namespace pf::net {

struct BackoffDef {
  double firstSeconds = 1;
  double longestSeconds = 120;
  std::uint32_t seed = 0;
};

// How long to leave a failing server alone: twice as long after each
// failure in a row, up to a ceiling, each wait drawn at random from its
// upper half so that many games that lost the same server do not all come
// back at the same moment. A wait the server asked for is never shortened.
class Backoff {
 public:
  explicit Backoff(BackoffDef def = {}) : def_(def), random_(def.seed) {}
  // One more failure; returns the seconds to wait before the next try.
  // `retryAfter` (negative: none) is the server's own word.
  double Failed(double retryAfter = -1);
  void Succeeded() { failures_ = 0; }
  int failures() const { return failures_; }

 private:
  BackoffDef def_;
  std::mt19937 random_;
  int failures_ = 0;
};

}  // namespace pf::net
