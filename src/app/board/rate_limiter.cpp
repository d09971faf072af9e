#include "app/board/rate_limiter.h"

#include <algorithm>
#include <cmath>

void RateLimiter::forgetFullBuckets(long long nowMs) {
  // A bucket that has refilled since is the same as no bucket.
  for (auto it = buckets_.begin(); it != buckets_.end();) {
    const double tokens = it->second.tokens + (nowMs - it->second.lastMs) * perMs_;
    it = tokens >= burst_ ? buckets_.erase(it) : std::next(it);
  }
}

int RateLimiter::take(const std::string& client, long long nowMs) {
  std::lock_guard lock(mutex_);
  auto found = buckets_.find(client);
  if (found == buckets_.end()) {
    if (buckets_.size() >= maxClients_) forgetFullBuckets(nowMs);
    // Still full of busy clients: the newcomer waits like them.
    if (buckets_.size() >= maxClients_) return 1;
    found = buckets_.emplace(client, Bucket{burst_, nowMs}).first;
  }
  Bucket& b = found->second;
  b.tokens = std::min(burst_, b.tokens + (nowMs - b.lastMs) * perMs_);
  b.lastMs = nowMs;
  if (b.tokens >= 1) {
    b.tokens -= 1;
    return 0;
  }
  return std::max(1, static_cast<int>(std::ceil((1 - b.tokens) / perMs_ / 1000.0)));
}
