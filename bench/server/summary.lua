-- SPDX-License-Identifier: MIT
-- wrk's closing line, in a form the bench script reads: requests a second,
-- latency percentiles in microseconds, and every answer that was not a 2xx.
return function(summary, latency, requests)
  local seconds = summary.duration / 1e6
  local e = summary.errors
  io.write(string.format(
    "wrk-result rps %.1f p50_us %d p99_us %d max_us %d requests %d non2xx %d socket_errors %d\n",
    summary.requests / seconds, latency:percentile(50), latency:percentile(99), latency.max,
    summary.requests, e.status, e.connect + e.read + e.write + e.timeout))
end
