// The board store on either engine: a pool of connections, each used by one
// thread at a time; a connection that lost its database is dropped, and the
// next call connects again, so the server recovers by itself when the
// database comes back.
#include <functional>
#include <mutex>

#include "app/board/board_store.h"
#include "app/board/initials_text.h"
#include "app/board/sql_connection.h"

// Stored as the job's reason by finishVerified, and handed back by jobStatus.
const char* const kTicketUsedReason = "the ticket was used by another game before";

namespace {

// Reads the first nine columns by position, so the "game" and "board" statements must select them
// in this order. The rank is left to the caller, because only "game" selects it.
GameRow rowFrom(const SqlRow& r) {
  GameRow g;
  g.id = r[0];
  // Kept as text (a TEXT column in a UTF-8 database takes no lone byte
  // above 127). A row this board wrote always reads back; anything else is
  // shown as it stands.
  g.initials = textAsCodes(r[1]).value_or(r[1]);
  g.score = std::stoi(r[2]);
  g.level = std::stoi(r[3]);
  g.shotsFired = std::stoi(r[4]);
  g.shotHits = std::stoi(r[5]);
  g.shotsMissed = std::stoi(r[6]);
  g.uploadedAtMs = std::stoll(r[7]);
  g.ticketed = r[8] != "0";
  return g;
}

// Each public method borrows a connection through with() and runs statements by name. The mutex
// guards only the idle list, never a running query, so calls from several threads run side by side
// on separate connections.
class SqlBoardStore final : public BoardStore {
 public:
  using Connect = std::function<std::unique_ptr<SqlConnection>()>;
  explicit SqlBoardStore(Connect connect) : connect_(std::move(connect)) {}

 private:
  // Runs f on a connection of the pool's; a connection that lost its
  // database is dropped.
  template <typename F>
  auto with(F&& f) {
    std::unique_ptr<SqlConnection> db = take();
    try {
      // The result is held while the connection goes back, so f has to return a value, even where
      // the caller ignores it. Rows are copies and outlive the loan.
      auto result = f(*db);
      give(std::move(db));
      return result;
    } catch (...) {
      // An error in a statement leaves a usable connection, which is kept. A lost one is closed
      // when db goes out of scope.
      if (db->healthy()) give(std::move(db));
      throw;
    }
  }

  // Commits when f returns true, rolls back when it returns false or throws.
  template <typename F>
  bool transaction(F&& f) {
    // f must do all its work through the db it is given: another method of the store would take a
    // different connection and run outside this transaction.
    return with([&](SqlConnection& db) {
      db.run("begin");
      bool keep = false;
      try {
        keep = f(db);
      } catch (...) {
        if (db.healthy()) db.run("rollback");
        throw;
      }
      db.run(keep ? "commit" : "rollback");
      return keep;
    });
  }

 public:
  std::optional<GameRow> game(const std::string& id) override {
    return with([&](SqlConnection& db) -> std::optional<GameRow> {
      const auto rows = db.run("game", {id}).rows;
      if (rows.empty()) return std::nullopt;
      GameRow g = rowFrom(rows[0]);
      g.rank = std::stoll(rows[0][9]);
      return g;
    });
  }

  BoardPage board(int limit, long long offset) override {
    return with([&](SqlConnection& db) {
      BoardPage page;
      page.total = std::stoll(db.run("total").rows.at(0).at(0));
      // Ranks follow from the position, as "board" sorts by the same rule that "game" counts by:
      // with offset 20 the first row gets rank 21.
      long long rank = offset;
      for (const SqlRow& r : db.run("board", {static_cast<long long>(limit), offset}).rows) {
        page.rows.push_back(rowFrom(r));
        page.rows.back().rank = ++rank;
      }
      return page;
    });
  }

  std::optional<std::vector<std::uint8_t>> recording(const std::string& id) override {
    return with([&](SqlConnection& db) -> std::optional<std::vector<std::uint8_t>> {
      const auto rows = db.run("recording", {id}).rows;
      if (rows.empty()) return std::nullopt;
      return std::vector<std::uint8_t>(rows[0][0].begin(), rows[0][0].end());
    });
  }

  bool ticketUsed(const std::string& nonce) override {
    return with([&](SqlConnection& db) { return !db.run("ticket_owner", {nonce}).rows.empty(); });
  }

  Enqueued enqueue(const Job& job, int maxWaiting) override {
    return with([&](SqlConnection& db) {
      const SqlConnection::Result added = db.run(
          "enqueue",
          {job.id, SqlBytes(job.recording), job.receivedAtMs, static_cast<long long>(maxWaiting)});
      // No row is added either when the id is already there or when the queue is full. Looking the
      // id up tells the two apart, so a known recording gets AlreadyQueued even while the queue is
      // full.
      if (added.changed > 0) return Enqueued::Queued;
      return db.run("job_status", {job.id}).rows.empty() ? Enqueued::Full : Enqueued::AlreadyQueued;
    });
  }

  JobStatus jobStatus(const std::string& id) override {
    return with([&](SqlConnection& db) {
      const auto rows = db.run("job_status", {id}).rows;
      JobStatus s;
      if (rows.empty()) return s;
      // Both 'waiting' and 'running' are reported as Waiting. For a job that is done the reason
      // decides: none means verified, any text is the refusal.
      if (rows[0][0] != "done") {
        s.state = JobState::Waiting;
      } else if (rows[0][1].empty()) {
        s.state = JobState::Verified;
      } else {
        s.state = JobState::Refused;
        s.reason = rows[0][1];
      }
      return s;
    });
  }

  std::optional<Job> claim(const std::string& worker, long long nowMs, long long staleMs) override {
    return with([&](SqlConnection& db) -> std::optional<Job> {
      // The third value is the cutoff for taking over a running job: with nowMs 100000 and staleMs
      // 30000, a claim last renewed before 70000 is given to this worker.
      const auto rows = db.run("claim", {worker, nowMs, nowMs - staleMs}).rows;
      if (rows.empty()) return std::nullopt;
      return Job{rows[0][0], SqlBytes(rows[0][1].begin(), rows[0][1].end()),
                 std::stoll(rows[0][2])};
    });
  }

  void stillVerifying(const std::string& worker, const std::string& id, long long nowMs) override {
    // Moves the claim's time forward so that the job does not go stale. It changes nothing once
    // another worker holds the job.
    with([&](SqlConnection& db) { return db.run("still_verifying", {id, worker, nowMs}).changed; });
  }

  bool finishVerified(const std::string& worker, const Job& job, const VerifiedGame& game,
                      long long nowMs) override {
    // The ticket, the game and the job's end are committed together. If finish finds that the job
    // has passed to another worker, the rollback also takes back the ticket and the game. True
    // means that the job was ended here, which includes a refusal for a used ticket.
    return transaction([&](SqlConnection& db) {
      if (!game.ticketNonce.empty()) {
        // The insert does nothing if the nonce is already there, so the owner read next is whoever
        // spent it first. A job verified a second time finds its own id and goes on.
        db.run("spend_ticket", {game.ticketNonce, job.id});
        const auto owner = db.run("ticket_owner", {game.ticketNonce}).rows;
        if (owner.empty() || owner[0][0] != job.id)
          return finish(db, worker, job, kTicketUsedReason, nowMs);
      }
      const GameRow& g = game.row;
      // Must run before finish: it copies the recording from the job's row, and finish clears it
      // there.
      db.run("add_game",
             {job.id, codesAsText(g.initials), static_cast<long long>(g.score),
              static_cast<long long>(g.level), static_cast<long long>(g.shotsFired),
              static_cast<long long>(g.shotHits), static_cast<long long>(g.shotsMissed),
              job.receivedAtMs, static_cast<long long>(g.ticketed),
              static_cast<long long>(game.frames), static_cast<long long>(game.durationMs)});
      return finish(db, worker, job, nullptr, nowMs);
    });
  }

  bool finishRefused(const std::string& worker, const Job& job, const std::string& reason,
                     long long nowMs) override {
    return transaction(
        [&](SqlConnection& db) { return finish(db, worker, job, reason.c_str(), nowMs); });
  }

  void forgetFinished(long long beforeMs) override {
    // Removes only the queue's record; the games stay. Afterwards jobStatus no longer finds the
    // id, and the same recording can be queued again.
    with([&](SqlConnection& db) { return db.run("forget", {beforeMs}).changed; });
  }

 private:
  // Ends the job in the open transaction; false (and the transaction is
  // rolled back) when another worker holds it now.
  static bool finish(SqlConnection& db, const std::string& worker, const Job& job,
                     const char* reason, long long nowMs) {
    const SqlValue why = reason ? SqlValue(std::string(reason)) : SqlValue(nullptr);
    // The statement matches on id, worker and state, and the id is the primary key, so one changed
    // row proves that this worker still held the job.
    return db.run("finish", {job.id, worker, why, nowMs}).changed == 1;
  }

  // Connecting happens outside the lock, since it may take seconds and would hold up every other
  // caller. The pool has no fixed size: it grows to as many connections as were in use at once.
  std::unique_ptr<SqlConnection> take() {
    {
      std::lock_guard lock(mutex_);
      if (!idle_.empty()) {
        auto db = std::move(idle_.back());
        idle_.pop_back();
        return db;
      }
    }
    return connect_();
  }

  void give(std::unique_ptr<SqlConnection> db) {
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(db));
  }

  Connect connect_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<SqlConnection>> idle_;
};

}  // namespace

// rfind with position 0 tests only the start of the text. Whatever has neither prefix is opened as
// an SQLite path.
bool isPostgresUrl(const std::string& where) {
  return where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0;
}

std::unique_ptr<BoardStore> openStore(const std::string& where) {
  const bool postgres = isPostgresUrl(where);
  // Captured by value, because the store keeps this function and calls it long after openStore has
  // returned.
  SqlBoardStore::Connect connect = [where, postgres] {
    return postgres ? connectPostgres(where) : connectSqlite(where);
  };
  // Connecting and migrating here makes an unreachable database fail at startup, not at the first
  // request. This connection is closed on return, and the store's pool starts empty.
  auto first = connect();
  applyMigrations(*first, postgres ? SqlEngine::Postgres : SqlEngine::Sqlite);
  auto store = std::make_unique<SqlBoardStore>(connect);
  return store;
}
