// SPDX-License-Identifier: MIT
#include "server/RateLimit.h"

#include <algorithm>
#include <functional>

namespace srv {

// Picks one shard by the key's hash and, under that shard's lock, refills the key's bucket for the
// time since its last use, then takes one token or refuses; a refused call keeps its fraction of a
// token.
bool RateLimit::Allow(const std::string& key) {
  if (Off()) return true;
  Shard& shard = shards_[std::hash<std::string>{}(key) % shards_.size()];
  const auto now = std::chrono::steady_clock::now();
  std::lock_guard lock(shard.mutex);
  // A bucket that has been full for a while says nothing: drop it.
  const auto fullAfter = std::chrono::duration<double>(burst_ / rate_ + 1);
  if (now - shard.swept > std::chrono::seconds(10) && shard.buckets.size() > 1024) {
    // At rate 2 and burst 10 the limit is 6 seconds idle: such a bucket is full again, just as a
    // new one would be.
    std::erase_if(shard.buckets, [&](const auto& kv) { return now - kv.second.at > fullAfter; });
    shard.swept = now;
  }
  auto [it, fresh] = shard.buckets.try_emplace(key, Bucket{burst_, now});
  Bucket& b = it->second;
  if (!fresh) {
    b.tokens = std::min(burst_, b.tokens + std::chrono::duration<double>(now - b.at).count() * rate_);
    b.at = now;
  }
  if (b.tokens < 1) return false;
  b.tokens -= 1;
  return true;
}

}  // namespace srv
