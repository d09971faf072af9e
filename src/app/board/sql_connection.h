// One connection to a database engine, as the board store uses it: named
// statements prepared once from the engine's own text (sql_statements.h),
// values only ever bound as parameters. Results come as rows of byte
// strings (numbers in decimal). A connection is used by one thread at a
// time; errors throw StoreUnavailable.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/board/board_store.h"

using SqlBytes = std::vector<std::uint8_t>;
using SqlValue = std::variant<long long, std::string, SqlBytes, std::nullptr_t>;
using SqlRow = std::vector<std::string>;

class SqlConnection {
 public:
  virtual ~SqlConnection() = default;
  // Runs the named statement; returns its rows and the count of rows it changed.
  struct Result {
    std::vector<SqlRow> rows;
    long long changed = 0;
  };
  virtual Result run(const char* statement, const std::vector<SqlValue>& values = {}) = 0;
  // Runs fixed SQL of the schema's own (no values in it): the migrations.
  virtual void script(const char* sql) = 0;
  // False once the connection is lost: it is then closed, not reused.
  virtual bool healthy() const = 0;
};

enum class SqlEngine { Sqlite, Postgres };

// Connect (both throw StoreUnavailable).
std::unique_ptr<SqlConnection> connectSqlite(const std::string& path);
std::unique_ptr<SqlConnection> connectPostgres(const std::string& url);

// Brings the schema up to date under the engine's lock, so that servers
// starting together apply each migration once.
void applyMigrations(SqlConnection& connection, SqlEngine engine);
