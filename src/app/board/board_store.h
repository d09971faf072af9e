// Where the board keeps its games, the used tickets and the verification
// queue: one small interface over SQLite and PostgreSQL, one schema for
// both (sql_statements.h). Every statement is prepared; no value ever
// becomes part of SQL text. A store may be called from any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The database cannot be reached or refused to work: the request is
// answered 503 and the store tries to connect again on its next use.
struct StoreUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct GameRow {
  std::string id;
  long long rank = 0;
  std::string initials;
  int score = 0, level = 0, shotsFired = 0, shotHits = 0, shotsMissed = 0;
  long long uploadedAtMs = 0;
  bool ticketed = false;
};

struct BoardPage {
  long long total = 0;
  std::vector<GameRow> rows;  // ranks offset + 1 onwards
};

// What the queue knows of one upload.
enum class JobState { None, Waiting, Verified, Refused };
struct JobStatus {
  JobState state = JobState::None;
  std::string reason;  // when refused
};

enum class Enqueued { Queued, AlreadyQueued, Full };

struct Job {
  std::string id;
  std::vector<std::uint8_t> recording;
  long long receivedAtMs = 0;
};

// The game a verified job adds, and the ticket it spends.
struct VerifiedGame {
  GameRow row;
  std::string ticketNonce;  // empty for an unticketed game
  std::uint32_t frames = 0;
  std::uint32_t durationMs = 0;
};

class BoardStore {
 public:
  virtual ~BoardStore() = default;

  virtual std::optional<GameRow> game(const std::string& id) = 0;
  virtual BoardPage board(int limit, long long offset) = 0;
  virtual std::optional<std::vector<std::uint8_t>> recording(const std::string& id) = 0;
  virtual bool ticketUsed(const std::string& nonce) = 0;

  // Queues a recording unless maxWaiting jobs wait already or the same one is queued.
  virtual Enqueued enqueue(const Job& job, int maxWaiting) = 0;
  virtual JobStatus jobStatus(const std::string& id) = 0;
  // Takes the oldest waiting job, or one a worker took before staleMs ago
  // and never finished (its server died), for worker.
  virtual std::optional<Job> claim(const std::string& worker, long long nowMs,
                                   long long staleMs) = 0;
  // Says that worker still plays the job (a job not heard of for the stale
  // time is taken again).
  virtual void stillVerifying(const std::string& worker, const std::string& id,
                              long long nowMs) = 0;
  // Ends a job worker holds: with a game, stored with its recording and its
  // ticket spent in one transaction, or refused with the reason. A ticket
  // spent by another game before turns the job into a refusal. False when
  // the job was no longer this worker's (taken again as stale).
  virtual bool finishVerified(const std::string& worker, const Job& job, const VerifiedGame& game,
                              long long nowMs) = 0;
  virtual bool finishRefused(const std::string& worker, const Job& job, const std::string& reason,
                             long long nowMs) = 0;
  // Forgets finished jobs older than the time given.
  virtual void forgetFinished(long long beforeMs) = 0;
};

// "postgresql://..." or "postgres://..." is PostgreSQL, anything else a
// SQLite file (one named postgres.sqlite too).
bool isPostgresUrl(const std::string& where);

// Opens PostgreSQL or the SQLite file, as isPostgresUrl tells. Runs the
// migrations the database lacks. Throws StoreUnavailable when the database
// cannot be opened.
std::unique_ptr<BoardStore> openStore(const std::string& where);

// The reason a ticket spent before refuses a game.
extern const char* const kTicketUsedReason;
