// The SQL the board runs, by name, in each engine's words, and the schema
// as numbered migrations. Data only: every value is a parameter ($1, $2, ...
// in both engines; SQLite binds them by those names).
#pragma once

#include <span>

#include "app/board/sql_connection.h"

struct SqlStatement {
  const char* name;
  const char* sqlite;
  const char* postgres;  // null: the same text as SQLite's
};

struct SqlMigration {
  int version;
  const char* sqlite;
  const char* postgres;
};

std::span<const SqlStatement> sqlStatements();
std::span<const SqlMigration> sqlMigrations();
const char* statementText(const SqlStatement& s, SqlEngine engine);
const char* migrationText(const SqlMigration& m, SqlEngine engine);
