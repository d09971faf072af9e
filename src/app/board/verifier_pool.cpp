#include "app/board/verifier_pool.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "app/board/log_line.h"

namespace {

// How often an idle verifier looks at the queue for jobs other servers
// queued, and how long it waits after the database failed.
constexpr auto kIdleLook = std::chrono::milliseconds(50);
constexpr auto kAfterFailure = std::chrono::milliseconds(500);
// Finished jobs are kept this long for uploads still waiting on them.
constexpr long long kKeepFinishedMs = 10 * 60 * 1000;
constexpr long long kForgetEveryMs = 30 * 1000;

std::string hostName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return "host";
  return name;
}

}  // namespace

void VerifierPool::start(int threads) {
  const std::string prefix = hostName() + ":" + std::to_string(getpid()) + ":";
  for (int i = 0; i < threads; ++i)
    threads_.emplace_back([this, name = prefix + std::to_string(i)] { run(name); });
}

void VerifierPool::wake() {
  wakeUp_.notify_one();
}

void VerifierPool::stop() {
  stopping_ = true;
  wakeUp_.notify_all();
  for (auto& t : threads_)
    if (t.joinable()) t.join();
  threads_.clear();
}

void VerifierPool::run(const std::string& name) {
  long long lastForget = 0;
  // The database's going and coming back are told once each, not every look.
  bool storeAway = false;
  while (!stopping_) {
    auto pause = kIdleLook;
    try {
      const long long now = nowMs();
      if (now - lastForget > kForgetEveryMs) {
        store_.forgetFinished(now - kKeepFinishedMs);
        lastForget = now;
      }
      auto job = store_.claim(name, now, staleMs_);
      if (storeAway) logLine("verifier_store_back", {{"worker", name}});
      storeAway = false;
      if (job) {
        verify(name, *job);
        continue;
      }
    } catch (const StoreUnavailable& e) {
      if (!storeAway)
        logLine("verifier_store_unavailable", {{"worker", name}, {"error", e.what()}});
      storeAway = true;
      pause = kAfterFailure;
    }
    std::unique_lock lock(mutex_);
    wakeUp_.wait_for(lock, pause);
  }
}

void VerifierPool::verify(const std::string& name, const Job& job) {
  const auto started = std::chrono::steady_clock::now();
  // Heard of four times in the stale time, so that no one takes the job
  // from a live worker.
  auto alive = [&] {
    try {
      store_.stillVerifying(name, job.id, nowMs());
    } catch (const StoreUnavailable&) {
      // Not heard of this time; the verification goes on.
    }
  };
  const RecordingVerdict v =
      verifyInWorker(job.recording, limits_, alive, std::max(1, staleMs_ / 4));
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - started)
                      .count();
  std::string reason = v.ok() ? "" : v.reason;
  VerifiedGame game;
  bool paced = false;
  if (v.ok() && !v.ticket.empty()) {
    std::optional<SignedTicket> ticket;
    reason =
        signedTicketFault(key_, v.ticket, v.startClock, v.durationMs, job.receivedAtMs, ticket);
    if (ticket) {
      game.ticketNonce = ticket->nonce;
      paced = ticketVouchesForPace(*ticket, v.durationMs, job.receivedAtMs, ticketGraceMs_);
    }
  }
  const long long now = nowMs();
  bool held = true;
  if (reason.empty()) {
    // A game that went into no row of the player's table typed no initials.
    const std::string initials = v.initials.empty() ? "-" : v.initials;
    const RecordedResult& r = v.replayed;
    game.row = GameRow{job.id,       0,          initials,      r.score,          r.level,
                       r.shotsFired, r.shotHits, r.shotsMissed, job.receivedAtMs, paced};
    game.frames = v.frames;
    game.durationMs = v.durationMs;
    held = store_.finishVerified(name, job, game, now);
  } else {
    held = store_.finishRefused(name, job, reason, now);
  }
  logLine("verified", {{"id", job.id},
                       {"worker", name},
                       {"ok", reason.empty()},
                       {"reason", reason},
                       {"frames", v.frames},
                       {"ms", ms},
                       {"stored", held}});
}
