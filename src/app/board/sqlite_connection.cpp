// SQLite: one file in WAL mode, so that readers never wait for the writer;
// a process killed in the middle of a transaction leaves it undone.
#include <sqlite3.h>

#include <map>

#include "app/board/sql_connection.h"
#include "app/board/sql_statements.h"

namespace {

// How long a statement waits for another connection's write lock.
constexpr int kBusyTimeoutMs = 5000;

// Runs statements by name: the constructor collects their texts, and statement() prepares each on
// its first use and keeps it for later runs. NOMUTEX leaves out SQLite's own locking, so two
// threads must not use one object at the same time.
class SqliteConnection final : public SqlConnection {
 public:
  explicit SqliteConnection(const std::string& path) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) fail("cannot open");
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // Under WAL, synchronous=NORMAL skips the sync at each commit: a power cut can lose the latest
    // commits but does not corrupt the file.
    script("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL");
    for (const SqlStatement& s : sqlStatements())
      texts_[s.name] = statementText(s, SqlEngine::Sqlite);
  }
  ~SqliteConnection() override {
    // Statements go first: sqlite3_close refuses a connection that still has unfinalized ones.
    for (auto& [name, stmt] : prepared_) sqlite3_finalize(stmt);
    sqlite3_close(db_);
  }

  Result run(const char* name, const std::vector<SqlValue>& values) override {
    sqlite3_stmt* stmt = statement(name);
    sqlite3_reset(stmt);
    // A reset keeps the old bindings. Without this, a parameter given no value now would reuse the
    // last run's; cleared, it is NULL.
    sqlite3_clear_bindings(stmt);
    for (std::size_t i = 0; i < values.size(); ++i) bind(stmt, i, values[i]);
    Result out;
    for (;;) {
      const int rc = sqlite3_step(stmt);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) {
        sqlite3_reset(stmt);
        fail(name);
      }
      SqlRow row;
      for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
        // Numbers come back as their text. NULL gives a null pointer and becomes an empty string,
        // so callers can't tell it from an empty value.
        const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, c));
        row.emplace_back(data ? std::string(data, sqlite3_column_bytes(stmt, c)) : std::string());
      }
      out.rows.push_back(std::move(row));
    }
    sqlite3_reset(stmt);
    // Meaningful only after an INSERT, UPDATE or DELETE: a SELECT leaves the earlier count in
    // place.
    out.changed = sqlite3_changes(db_);
    return out;
  }

  void script(const char* sql) override {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail("schema");
  }

  bool healthy() const override { return db_ != nullptr; }

 private:
  [[noreturn]] void fail(const std::string& what) {
    throw StoreUnavailable("sqlite " + what + ": " + (db_ ? sqlite3_errmsg(db_) : "no memory"));
  }

  sqlite3_stmt* statement(const char* name) {
    auto found = prepared_.find(name);
    if (found != prepared_.end()) return found->second;
    auto text = texts_.find(name);
    sqlite3_stmt* stmt = nullptr;
    if (text == texts_.end() ||
        sqlite3_prepare_v2(db_, text->second, -1, &stmt, nullptr) != SQLITE_OK)
      fail(std::string("prepare ") + name);
    prepared_.emplace(name, stmt);
    return stmt;
  }

  // Parameters are named $1, $2, ... in the statements' text.
  void bind(sqlite3_stmt* stmt, std::size_t i, const SqlValue& value) {
    const std::string name = "$" + std::to_string(i + 1);
    // SQLite numbers named parameters by first appearance: in a text that uses $2 before $1, $2
    // has index 1. Hence the lookup by name; 0 means that the text has no such parameter, and the
    // value is skipped.
    const int at = sqlite3_bind_parameter_index(stmt, name.c_str());
    if (at == 0) return;
    int rc = SQLITE_OK;
    if (const auto* n = std::get_if<long long>(&value)) {
      rc = sqlite3_bind_int64(stmt, at, *n);
    } else if (const auto* s = std::get_if<std::string>(&value)) {
      // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's value need not outlive this
      // call.
      rc = sqlite3_bind_text(stmt, at, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
    } else if (const auto* b = std::get_if<SqlBytes>(&value)) {
      rc = sqlite3_bind_blob(stmt, at, b->data(), static_cast<int>(b->size()), SQLITE_TRANSIENT);
    } else {
      rc = sqlite3_bind_null(stmt, at);
    }
    if (rc != SQLITE_OK) fail("bind");
  }

  sqlite3* db_ = nullptr;
  std::map<std::string, const char*> texts_;
  std::map<std::string, sqlite3_stmt*> prepared_;
};

}  // namespace

std::unique_ptr<SqlConnection> connectSqlite(const std::string& path) {
  return std::make_unique<SqliteConnection>(path);
}
