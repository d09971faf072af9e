/*
 * Keeps the SQL that the board store runs, in the dialects of SQLite and PostgreSQL, and brings a
 * database's schema up to date. A connection finds a statement by its name and picks the engine's
 * text with statementText. Callers bind values and read columns by position, so a change to a
 * statement's parameters or column order must be matched in the store. Jobs go from 'waiting' to
 * 'running' to 'done', and the recording is copied into games before the job's copy is cleared.
 * applyMigrations has to run before the other statements, which rely on its tables.
 */
#include "app/board/sql_statements.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Rank: higher score first; of equal scores the one uploaded first, then
// the smaller id, so that every game has one place.
constexpr SqlStatement kStatements[] = {
    {"begin", "BEGIN IMMEDIATE", "BEGIN"},
    {"commit", "COMMIT", nullptr},
    {"rollback", "ROLLBACK", nullptr},
    {"game",
     "SELECT g.id, g.initials, g.score, g.level, g.shots_fired, g.shot_hits, g.shots_missed, "
     "g.uploaded_at, g.ticketed, (SELECT count(*) FROM games h WHERE h.score > g.score OR "
     "(h.score = g.score AND (h.uploaded_at < g.uploaded_at OR (h.uploaded_at = g.uploaded_at "
     "AND h.id < g.id)))) + 1 FROM games g WHERE g.id = $1",
     nullptr},
    {"board",
     "SELECT id, initials, score, level, shots_fired, shot_hits, shots_missed, uploaded_at, "
     "ticketed FROM games ORDER BY score DESC, uploaded_at, id LIMIT $1 OFFSET $2",
     nullptr},
    {"total", "SELECT count(*) FROM games", nullptr},
    {"recording", "SELECT recording FROM games WHERE id = $1", nullptr},
    {"ticket_owner", "SELECT game_id FROM used_tickets WHERE nonce = $1", nullptr},
    {"spend_ticket",
     "INSERT INTO used_tickets (nonce, game_id) VALUES ($1, $2) ON CONFLICT (nonce) DO NOTHING",
     nullptr},
    {"add_game",
     "INSERT INTO games (id, initials, score, level, shots_fired, shot_hits, shots_missed, "
     "uploaded_at, ticketed, frames, duration_ms, recording) VALUES ($1, $2, $3, $4, $5, $6, $7, "
     "$8, $9, $10, $11, (SELECT recording FROM jobs WHERE id = $1)) ON CONFLICT (id) DO NOTHING",
     nullptr},
    // The queue holds at most $4 jobs not yet done; the same recording is
    // queued once.
    {"enqueue",
     "INSERT INTO jobs (id, recording, received_at, state) SELECT $1, $2, $3, 'waiting' "
     "WHERE (SELECT count(*) FROM jobs WHERE state <> 'done') < $4 ON CONFLICT (id) DO NOTHING",
     "INSERT INTO jobs (id, recording, received_at, state) SELECT $1::text, $2::bytea, "
     "$3::bigint, 'waiting' WHERE (SELECT count(*) FROM jobs WHERE state <> 'done') < $4::bigint "
     "ON CONFLICT (id) DO NOTHING"},
    {"job_status", "SELECT state, reason FROM jobs WHERE id = $1", nullptr},
    // SQLite takes its one write lock for the statement; PostgreSQL lets
    // every server take a different job at once.
    {"claim",
     "UPDATE jobs SET state = 'running', worker = $1, claimed_at = $2 WHERE id = (SELECT id FROM "
     "jobs WHERE state = 'waiting' OR (state = 'running' AND claimed_at < $3) ORDER BY "
     "received_at LIMIT 1) RETURNING id, recording, received_at",
     "UPDATE jobs SET state = 'running', worker = $1, claimed_at = $2 WHERE id = (SELECT id FROM "
     "jobs WHERE state = 'waiting' OR (state = 'running' AND claimed_at < $3) ORDER BY "
     "received_at LIMIT 1 FOR UPDATE SKIP LOCKED) RETURNING id, recording, received_at"},
    {"finish",
     "UPDATE jobs SET state = 'done', reason = $3, finished_at = $4, recording = NULL WHERE id = "
     "$1 AND worker = $2 AND state = 'running'",
     "UPDATE jobs SET state = 'done', reason = $3::text, finished_at = $4, recording = NULL WHERE "
     "id = $1 AND worker = $2 AND state = 'running'"},
    {"still_verifying",
     "UPDATE jobs SET claimed_at = $3 WHERE id = $1 AND worker = $2 AND state = 'running'",
     nullptr},
    {"forget", "DELETE FROM jobs WHERE state = 'done' AND finished_at < $1", nullptr},
    {"applied_versions", "SELECT version FROM schema_migrations", nullptr},
    {"mark_version", "INSERT INTO schema_migrations (version) VALUES ($1)", nullptr},
};

// The two texts differ only in BLOB and BYTEA. A version already recorded in a database is
// skipped, so editing its text changes nothing there: a schema change needs a new entry with its
// own version, placed after those it builds on. jobs.recording may be NULL because finishing a job
// clears it.
constexpr SqlMigration kMigrations[] = {
    {1,
     "CREATE TABLE games (id TEXT PRIMARY KEY, initials TEXT NOT NULL, score INTEGER NOT NULL, "
     "level INTEGER NOT NULL, shots_fired INTEGER NOT NULL, shot_hits INTEGER NOT NULL, "
     "shots_missed INTEGER NOT NULL, uploaded_at BIGINT NOT NULL, ticketed INTEGER NOT NULL, "
     "frames BIGINT NOT NULL, duration_ms BIGINT NOT NULL, recording BLOB NOT NULL);"
     "CREATE INDEX games_by_rank ON games (score DESC, uploaded_at, id);"
     "CREATE TABLE used_tickets (nonce TEXT PRIMARY KEY, game_id TEXT NOT NULL);"
     "CREATE TABLE jobs (id TEXT PRIMARY KEY, recording BLOB, received_at BIGINT NOT NULL, "
     "state TEXT NOT NULL, worker TEXT, claimed_at BIGINT, reason TEXT, finished_at BIGINT);"
     "CREATE INDEX jobs_by_age ON jobs (state, received_at);",
     "CREATE TABLE games (id TEXT PRIMARY KEY, initials TEXT NOT NULL, score INTEGER NOT NULL, "
     "level INTEGER NOT NULL, shots_fired INTEGER NOT NULL, shot_hits INTEGER NOT NULL, "
     "shots_missed INTEGER NOT NULL, uploaded_at BIGINT NOT NULL, ticketed INTEGER NOT NULL, "
     "frames BIGINT NOT NULL, duration_ms BIGINT NOT NULL, recording BYTEA NOT NULL);"
     "CREATE INDEX games_by_rank ON games (score DESC, uploaded_at, id);"
     "CREATE TABLE used_tickets (nonce TEXT PRIMARY KEY, game_id TEXT NOT NULL);"
     "CREATE TABLE jobs (id TEXT PRIMARY KEY, recording BYTEA, received_at BIGINT NOT NULL, "
     "state TEXT NOT NULL, worker TEXT, claimed_at BIGINT, reason TEXT, finished_at BIGINT);"
     "CREATE INDEX jobs_by_age ON jobs (state, received_at);"},
};

// Taken before the migrations: one server at a time looks and applies.
constexpr const char* kMigrationLock[] = {
    "BEGIN IMMEDIATE",
    "BEGIN; SELECT pg_advisory_xact_lock(7146001)",
};
// Run at every start, hence IF NOT EXISTS: on an empty database the list of applied versions could
// not be read without it.
constexpr const char* kMigrationTable =
    "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY)";

}  // namespace

void applyMigrations(SqlConnection& db, SqlEngine engine) {
  // The comparison serves as the index: false picks entry 0, SQLite's, and true entry 1,
  // PostgreSQL's. Both open a transaction, and the lock lasts until that ends.
  db.script(kMigrationLock[engine == SqlEngine::Postgres]);
  try {
    db.script(kMigrationTable);
    std::vector<long long> applied;
    // Read only once the lock is held. Read earlier, two servers starting together could both find
    // version 1 missing, and the second would fail on creating tables that exist.
    for (const SqlRow& row : db.run("applied_versions").rows) applied.push_back(std::stoll(row[0]));
    for (const SqlMigration& m : kMigrations) {
      if (std::find(applied.begin(), applied.end(), m.version) != applied.end()) continue;
      // The change and its mark are in one transaction, and both engines can roll back CREATE
      // TABLE. A failure between the two leaves neither, so the next start begins again from a
      // whole schema.
      db.script(migrationText(m, engine));
      db.run("mark_version", {static_cast<long long>(m.version)});
    }
    db.script("COMMIT");
  } catch (...) {
    // Also releases the lock for other servers. On a lost connection there is nothing to send it
    // to; the server ends the open transaction itself. The error still goes on to the caller, so
    // the store isn't opened on an old schema.
    if (db.healthy()) db.script("ROLLBACK");
    throw;
  }
}

// The table is constant and lives as long as the program, so connections may keep the pointers to
// its names and texts without copying them.
std::span<const SqlStatement> sqlStatements() {
  return kStatements;
}

std::span<const SqlMigration> sqlMigrations() {
  return kMigrations;
}

// A null PostgreSQL text means that both engines share the first one: "commit" gives COMMIT on
// either, while "begin" gives BEGIN IMMEDIATE on SQLite and BEGIN on PostgreSQL.
const char* statementText(const SqlStatement& s, SqlEngine engine) {
  return engine == SqlEngine::Postgres && s.postgres ? s.postgres : s.sqlite;
}

// There is no shared text to fall back on here, so each migration must give both.
const char* migrationText(const SqlMigration& m, SqlEngine engine) {
  return engine == SqlEngine::Postgres ? m.postgres : m.sqlite;
}
