// Requests that cost the server work (uploads, tickets), limited per client
// address: a bucket of `burst` that refills at `perMinute`. The table of
// addresses is bounded; when it is full the quietest are forgotten.
#pragma once

#include <mutex>
#include <string>
#include <unordered_map>

class RateLimiter {
 public:
  RateLimiter(double perMinute, double burst, std::size_t maxClients = 100000)
      : perMs_(perMinute / 60000.0), burst_(burst), maxClients_(maxClients) {}

  // 0 when the request may go ahead (and is counted); else the seconds to
  // wait before the next one would.
  int take(const std::string& client, long long nowMs);

 private:
  struct Bucket {
    double tokens = 0;
    long long lastMs = 0;
  };
  void forgetFullBuckets(long long nowMs);

  double perMs_, burst_;
  std::size_t maxClients_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};
