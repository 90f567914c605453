// SPDX-License-Identifier: MIT
#include "server/Metrics.h"

#include <cstdio>

namespace srv {

// Counts requests by route and turns the counts into one page of text when asked. Observe picks
// one status slot and one duration bucket and adds to them with relaxed atomics; Render reads the
// same slots without a lock and adds up the buckets on the way out. The two need no order between
// them, but a page rendered during traffic is not a snapshot of a single moment. Route labels come
// from the fixed patterns here, so a request's own path never makes a new series.
const char* RoutePattern(Route r) {
  switch (r) {
    case Route::kPlayers: return "/v1/players";
    case Route::kMe: return "/v1/players/me";
    case Route::kMeName: return "/v1/players/me/name";
    case Route::kScoresMe: return "/v1/boards/{board}/scores/me";
    case Route::kBoard: return "/v1/boards/{board}";
    case Route::kHealthz: return "/healthz";
    case Route::kMetrics: return "/metrics";
    case Route::kUnknown:
    case Route::kCount: break;
  }
  return "unknown";
}

void Metrics::Observe(Route route, int status, double seconds) {
  PerRoute& r = routes_[std::size_t(route)];
  // Starts at the last slot, whose 0 stands for any status not in the list, and the loop leaves
  // that slot out: 404 finds its own, 418 stays on the last.
  std::size_t s = kStatuses.size() - 1;
  for (std::size_t k = 0; k + 1 < kStatuses.size(); ++k)
    if (kStatuses[k] == status) s = k;
  r.byStatus[s].fetch_add(1, std::memory_order_relaxed);
  // Starts one past the bounds, the slot for anything slower than 5 seconds. Otherwise the first
  // bound not below the time wins: 0.003 s goes to 0.005, and so does exactly 0.005, as "le"
  // includes its bound.
  std::size_t b = kBuckets.size();
  for (std::size_t k = 0; k < kBuckets.size(); ++k)
    if (seconds <= kBuckets[k]) {
      b = k;
      break;
    }
  r.buckets[b].fetch_add(1, std::memory_order_relaxed);
  r.count.fetch_add(1, std::memory_order_relaxed);
  r.sumMicros.fetch_add(std::int64_t(seconds * 1e6), std::memory_order_relaxed);
}

std::string Metrics::Render(std::int64_t players,
                            const std::vector<std::pair<std::string, std::int64_t>>& boards) const {
  std::string out;
  char line[256];
  // A line has to fit in 255 characters with its newline, since snprintf cuts what is longer. The
  // arguments must match the format exactly, hence the casts to long long.
  auto add = [&](const char* fmt, auto... args) {
    std::snprintf(line, sizeof line, fmt, args...);
    out += line;
  };
  out += "# HELP popquiz_requests_total Requests answered, by route and status.\n";
  out += "# TYPE popquiz_requests_total counter\n";
  for (std::size_t r = 0; r < kRoutes; ++r)
    for (std::size_t s = 0; s < kStatuses.size(); ++s) {
      const auto n = routes_[r].byStatus[s].load(std::memory_order_relaxed);
      if (n == 0) continue;
      if (kStatuses[s] == 0)
        add("popquiz_requests_total{route=\"%s\",status=\"other\"} %lld\n", RoutePattern(Route(r)), (long long)n);
      else
        add("popquiz_requests_total{route=\"%s\",status=\"%d\"} %lld\n", RoutePattern(Route(r)), kStatuses[s],
            (long long)n);
    }
  out += "# HELP popquiz_request_duration_seconds Time from a whole request to its answer, by route.\n";
  out += "# TYPE popquiz_request_duration_seconds histogram\n";
  for (std::size_t r = 0; r < kRoutes; ++r) {
    const PerRoute& pr = routes_[r];
    const char* name = RoutePattern(Route(r));
    // Observe adds to one bucket only, while the format wants each bucket to include the smaller
    // ones. Requests of 0.003 s and 0.2 s print 0 at 0.0025, 1 from 0.005 to 0.1, and 2 from 0.25
    // up to +Inf.
    long long cumulative = 0;
    for (std::size_t b = 0; b < kBuckets.size(); ++b) {
      cumulative += pr.buckets[b].load(std::memory_order_relaxed);
      add("popquiz_request_duration_seconds_bucket{route=\"%s\",le=\"%g\"} %lld\n", name, kBuckets[b], cumulative);
    }
    cumulative += pr.buckets[kBuckets.size()].load(std::memory_order_relaxed);
    add("popquiz_request_duration_seconds_bucket{route=\"%s\",le=\"+Inf\"} %lld\n", name, cumulative);
    add("popquiz_request_duration_seconds_sum{route=\"%s\"} %.6f\n", name,
        double(pr.sumMicros.load(std::memory_order_relaxed)) / 1e6);
    // Loaded apart from the buckets, so it can differ from the +Inf line by requests being counted
    // at that moment.
    add("popquiz_request_duration_seconds_count{route=\"%s\"} %lld\n", name,
        (long long)pr.count.load(std::memory_order_relaxed));
  }
  out += "# HELP popquiz_players Accounts known to this process.\n# TYPE popquiz_players gauge\n";
  add("popquiz_players %lld\n", (long long)players);
  out += "# HELP popquiz_board_entries Players on each board.\n# TYPE popquiz_board_entries gauge\n";
  for (auto& [board, n] : boards) add("popquiz_board_entries{board=\"%s\"} %lld\n", board.c_str(), (long long)n);
  out += "# HELP popquiz_db_errors_total Database operations that failed.\n# TYPE popquiz_db_errors_total counter\n";
  add("popquiz_db_errors_total %lld\n", (long long)dbErrors.load());
  out += "# HELP popquiz_report_batches_total Group commits of score reports.\n";
  out += "# TYPE popquiz_report_batches_total counter\n";
  add("popquiz_report_batches_total %lld\n", (long long)batches.load());
  out += "# HELP popquiz_reports_committed_total Score reports written by those commits.\n";
  out += "# TYPE popquiz_reports_committed_total counter\n";
  add("popquiz_reports_committed_total %lld\n", (long long)reportsCommitted.load());
  out += "# HELP popquiz_loads_total Whole reads of the database into memory, by where they were read.\n";
  out += "# TYPE popquiz_loads_total counter\n";
  add("popquiz_loads_total{from=\"primary\"} %lld\n", (long long)loadsFromPrimary.load());
  add("popquiz_loads_total{from=\"replica\"} %lld\n", (long long)loadsFromReplica.load());
  return out;
}

}  // namespace srv
