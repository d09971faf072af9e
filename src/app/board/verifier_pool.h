// The threads that take jobs from the database's queue, whichever server
// queued them, and play each in a worker process. Stopping lets every
// verification under way finish and store its verdict.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/board/board_store.h"
#include "app/board/start_tickets.h"
#include "app/board/verify_worker.h"

class VerifierPool {
 public:
  // A job whose worker has not been heard of for staleMs is taken again:
  // its server died. A ticketed game counts as ticketed when it came at most
  // ticketGraceMs after it could have ended.
  VerifierPool(BoardStore& store, const TicketKey& key, WorkerLimits limits, int staleMs,
               long long ticketGraceMs)
      : store_(store),
        key_(key),
        limits_(std::move(limits)),
        staleMs_(staleMs),
        ticketGraceMs_(ticketGraceMs) {}
  ~VerifierPool() { stop(); }

  void start(int threads);
  // Wakes an idle verifier at once (a job was queued here).
  void wake();
  // Returns once every thread has finished the job it holds.
  void stop();

 private:
  void run(const std::string& name);
  // Plays one job and stores its verdict.
  void verify(const std::string& name, const Job& job);

  BoardStore& store_;
  const TicketKey& key_;
  WorkerLimits limits_;
  int staleMs_;
  long long ticketGraceMs_;
  std::atomic<bool> stopping_ = false;
  std::mutex mutex_;
  std::condition_variable wakeUp_;
  std::vector<std::thread> threads_;
};
