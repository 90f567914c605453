// SPDX-License-Identifier: MIT
#pragma once

// Counters and latency histograms in the Prometheus text format. Every
// counter is a lock-free atomic, so counting costs a request nothing.

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace srv {

enum class Route { kPlayers, kMe, kMeName, kScoresMe, kBoard, kHealthz, kMetrics, kUnknown, kCount };
const char* RoutePattern(Route r);

class Metrics {
 public:
  void Observe(Route route, int status, double seconds);
  std::string Render(std::int64_t players, const std::vector<std::pair<std::string, std::int64_t>>& boards) const;

  std::atomic<std::int64_t> dbErrors{0};
  std::atomic<std::int64_t> batches{0};
  std::atomic<std::int64_t> reportsCommitted{0};
  // Whole reads of the database into memory (start, and after the notices
  // broke off), by where they were read.
  std::atomic<std::int64_t> loadsFromPrimary{0};
  std::atomic<std::int64_t> loadsFromReplica{0};

 private:
  static constexpr std::array<int, 15> kStatuses{200, 201, 204, 400, 401, 404, 405, 409,
                                                 411, 413, 429, 431, 500, 503, 0};
  static constexpr std::array<double, 15> kBuckets{0.0001, 0.00025, 0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                   0.05,   0.1,     0.25,   0.5,   1,      2.5,   5};
  static constexpr std::size_t kRoutes = std::size_t(Route::kCount);
  struct PerRoute {
    std::array<std::atomic<std::int64_t>, kStatuses.size()> byStatus{};
    std::array<std::atomic<std::int64_t>, kBuckets.size() + 1> buckets{};  // the last one is +Inf
    std::atomic<std::int64_t> count{0};
    std::atomic<std::int64_t> sumMicros{0};
  };
  std::array<PerRoute, kRoutes> routes_;
};

}  // namespace srv
