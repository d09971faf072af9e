// Board pages as answered a moment ago: under a flood of reads the same few
// pages are asked for thousands of times a second, and each answer would
// otherwise cost the database two queries. A page is kept for a fraction of
// a second (servers sharing a database see each other's games that much
// later) and forgotten at once when a game this server saw verified comes.
//
// A read may begin before such a game is committed and end after the page
// was forgotten: it takes the cache's generation before it asks the
// database, and keep() drops a page read under an older one.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

template <typename Reply>
class BoardPageCache {
 public:
  explicit BoardPageCache(int keepMs) : keepMs_(keepMs) {}

  std::optional<Reply> find(long long limit, long long offset, long long nowMs) {
    if (keepMs_ <= 0) return std::nullopt;
    std::lock_guard lock(mutex_);
    auto found = pages_.find({limit, offset});
    if (found == pages_.end() || found->second.second < nowMs) return std::nullopt;
    return found->second.first;
  }

  // Taken before the database is asked for the page that keep() is given.
  std::uint64_t generation() {
    std::lock_guard lock(mutex_);
    return generation_;
  }

  void keep(long long limit, long long offset, const Reply& reply, long long nowMs,
            std::uint64_t readInGeneration) {
    if (keepMs_ <= 0) return;
    std::lock_guard lock(mutex_);
    if (readInGeneration != generation_) return;  // forgotten while it was read
    // Pages far down the board are few readers' each: the table stays small.
    if (pages_.size() >= kMaxPages) pages_.clear();
    pages_[{limit, offset}] = {reply, nowMs + keepMs_};
  }

  void forget() {
    std::lock_guard lock(mutex_);
    pages_.clear();
    ++generation_;
  }

 private:
  static constexpr std::size_t kMaxPages = 1000;
  int keepMs_;
  std::mutex mutex_;
  std::uint64_t generation_ = 0;  // forget()s so far
  std::map<std::pair<long long, long long>, std::pair<Reply, long long>> pages_;
};
