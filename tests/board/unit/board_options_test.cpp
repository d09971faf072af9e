#include "app/board/board_options.h"

#include <gtest/gtest.h>

#include "app/board/board_store.h"

namespace {

// The key goes beside a SQLite file, whatever its name, and into the current
// folder for a PostgreSQL URL (which names no folder of ours).
TEST(BoardOptions, TheKeyGoesBesideASqliteFileOnly) {
  const struct {
    const char* db;
    bool postgres;
    const char* key;
  } cases[] = {
      {"postgresql://board@localhost/kembrik", true, "kembrik-board.key"},
      {"postgres://localhost/kembrik", true, "kembrik-board.key"},
      {"board.sqlite", false, "board.sqlite.key"},
      {"postgres.sqlite", false, "postgres.sqlite.key"},
      {"postgresql-board.sqlite", false, "postgresql-board.sqlite.key"},
      {"/srv/postgres/board.sqlite", false, "/srv/postgres/board.sqlite.key"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isPostgresUrl(c.db), c.postgres) << c.db;
    EXPECT_EQ(defaultKeyPath(c.db), c.key) << c.db;
  }
}

}  // namespace
