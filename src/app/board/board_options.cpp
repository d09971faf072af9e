/*
 * Reads the command line into BoardOptions, driven by a table that pairs each flag with a function
 * that checks and stores its value. parseBoardOptions walks the arguments from left to right,
 * handles the two flags without a value itself and looks up the rest in the table. It stops at the
 * first bad argument with one line of error, and by then the options before it are already stored,
 * so the result counts only when it returns true.
 */
#include "app/board/board_options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "app/board/board_store.h"
#include "app/board/verify_worker.h"

// Plain text that nothing ties to the table below or to the defaults in BoardOptions: a changed
// flag or default has to be changed here by hand.
const char* const kBoardUsage =
    "usage: kembrik-board [--db FILE|postgresql://...] [--listen ADDRESS] [--port N]\n"
    "                     [--site DIR] [--art DIR] [--key FILE] [--threads N] [--workers N]\n"
    "                     [--queue N] [--max-frames N] [--worker-cpu SECONDS]\n"
    "                     [--worker-memory MB] [--worker-time MS] [--rate PER_MINUTE]\n"
    "                     [--burst N]\n"
    "                     [--read-timeout MS] [--verify-timeout MS] [--stale-after MS]\n"
    "                     [--cache-ms MS] [--ticket-grace SECONDS] [--connections N]\n"
    "\n"
    "The Kembrik high-score board: takes recordings (POST /api/games), plays them\n"
    "again in worker processes and lists the games that verify (GET /api/board).\n"
    "  --db            SQLite file (default board.sqlite) or a PostgreSQL URL;\n"
    "                  several servers may share one PostgreSQL database\n"
    "  --listen/--port address to listen on (default 127.0.0.1 port 8080)\n"
    "  --site          the page's files, served at / (none by default)\n"
    "  --art           the game's pictures (default: run/ or ../share/kembrik beside the binary)\n"
    "  --key           ticket key file, made at the first start (default: beside the\n"
    "                  SQLite file, or kembrik-board.key for PostgreSQL)\n"
    "  --threads       HTTP threads (2)\n"
    "  --workers       verifications at once (2); 0 leaves them to the other servers\n"
    "                  on the same PostgreSQL\n"
    "  --queue         uploads waiting at most (64); more are answered 503\n"
    "  --max-frames    longest recording played (400000, about 3.8 hours)\n"
    "  --worker-cpu    CPU seconds a verification may take (30)\n"
    "  --worker-memory megabytes a verification may map (512)\n"
    "  --worker-time   ms a verification may take on the wall clock, then it is\n"
    "                  killed (twice --worker-cpu, and 5 s)\n"
    "  --rate/--burst  uploads and tickets a client address may send a minute (30, burst 10)\n"
    "  --read-timeout  ms a request may take to arrive (10000)\n"
    "  --verify-timeout ms an upload waits for its verdict (60000)\n"
    "  --stale-after   ms after which a verification no server speaks for is taken\n"
    "                  again, as its server died (20000)\n"
    "  --cache-ms      ms a board page is answered from memory (250; 0: never); servers\n"
    "                  sharing a database see each other's new games that much later\n"
    "  --connections   connections open at once from one client address (256);\n"
    "                  more are closed as they come\n"
    "  --ticket-grace  seconds a ticketed game may be uploaded after its ticket beyond\n"
    "                  the game's own length and still count as ticketed (600); later,\n"
    "                  it is listed as unticketed\n"
    "Logs are JSON lines on stderr. SIGTERM stops it gracefully.\n";

namespace {

bool number(const char* text, long long min, long long max, long long& out) {
  // strtoll would skip leading spaces and take a sign, so the first character must be a digit: "
  // 5", "+5" and "-1" are all refused.
  if (!text || !*text || !(text[0] >= '0' && text[0] <= '9')) return false;
  // strtoll sets errno on overflow but does not clear it on success, so an old error would
  // otherwise refuse a good number.
  errno = 0;
  char* end = nullptr;
  out = std::strtoll(text, &end, 10);
  // The test of end refuses trailing characters, as in "10x".
  return errno == 0 && *end == '\0' && out >= min && out <= max;
}

// One row of the table. set returns false for a value it refuses.
struct Rule {
  const char* flag;
  bool (*set)(const char* value, BoardOptions& out);
};

// The field is a template argument, so each instance is a plain function whose address fits in a
// Rule. An empty value is refused, though it has been stored by then.
template <std::string BoardOptions::*Field>
bool text(const char* v, BoardOptions& o) {
  o.*Field = v;
  return *v != '\0';
}

// The range is checked before the cast, so Min and Max must fit the field's own type. "--port
// 70000" fails against 65535 and leaves the field as it was.
template <auto Field, long long Min, long long Max>
bool whole(const char* v, BoardOptions& o) {
  long long n = 0;
  if (!number(v, Min, Max, n)) return false;
  o.*Field = static_cast<std::remove_reference_t<decltype(o.*Field)>>(n);
  return true;
}

// A new option with a value needs a row here and a field in BoardOptions; the parser itself stays
// as it is. The numbers are the smallest and largest values taken, both included.
constexpr Rule kRules[] = {
    {"--db", text<&BoardOptions::db>},
    {"--listen", text<&BoardOptions::listen>},
    {"--port", whole<&BoardOptions::port, 0, 65535>},
    {"--site", text<&BoardOptions::site>},
    {"--art", text<&BoardOptions::art>},
    {"--key", text<&BoardOptions::key>},
    {"--threads", whole<&BoardOptions::threads, 1, 64>},
    {"--workers", whole<&BoardOptions::workers, 0, 64>},
    {"--queue", whole<&BoardOptions::queue, 1, 100000>},
    {"--max-frames", whole<&BoardOptions::maxFrames, 1, 10000000>},
    {"--worker-cpu", whole<&BoardOptions::workerCpuSeconds, 1, 3600>},
    {"--worker-memory", whole<&BoardOptions::workerMemoryMb, 8, 65536>},
    {"--worker-time", whole<&BoardOptions::workerTimeMs, 1, 7200000>},
    {"--rate", whole<&BoardOptions::ratePerMinute, 1, 1000000000>},
    {"--burst", whole<&BoardOptions::rateBurst, 1, 1000000000>},
    {"--read-timeout", whole<&BoardOptions::readTimeoutMs, 100, 600000>},
    {"--connections", whole<&BoardOptions::connectionsPerAddress, 1, 1000000>},
    {"--verify-timeout", whole<&BoardOptions::verifyTimeoutMs, 100, 3600000>},
    {"--stale-after", whole<&BoardOptions::staleMs, 100, 3600000>},
    {"--ticket-grace", whole<&BoardOptions::ticketGraceSeconds, 0, 86400>},
    {"--cache-ms", whole<&BoardOptions::cacheMs, 0, 60000>},
};

}  // namespace

bool parseBoardOptions(int argc, char** argv, BoardOptions& out, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      // Parsing goes on after this, so a bad option later on the line still fails.
      out.help = true;
      continue;
    }
    // Takes no value and is not in the usage text.
    if (arg == workerModeFlag()) {
      out.worker = true;
      continue;
    }
    const Rule* rule = nullptr;
    // Only the exact flag matches: "--port=8080" in one argument is an unknown option. A flag
    // given twice is stored twice, and the last value stays.
    for (const Rule& r : kRules)
      if (arg == r.flag) rule = &r;
    if (!rule) {
      error = "unknown option '" + arg + "'";
      return false;
    }
    // Checked before the index moves on. Whatever comes next is taken as the value, even if it
    // looks like a flag.
    if (i + 1 >= argc) {
      error = arg + " needs a value";
      return false;
    }
    // The index has moved to the value by the time the error is put together, so argv[i] there is
    // the value and arg still the flag.
    if (!rule->set(argv[++i], out)) {
      error = "bad value for " + arg + ": '" + argv[i] + "'";
      return false;
    }
  }
  return true;
}

// The default board.sqlite gives board.sqlite.key. A PostgreSQL URL names no local file to put the
// key beside, so a fixed name in the working directory is used.
std::string defaultKeyPath(const std::string& db) {
  if (isPostgresUrl(db)) return "kembrik-board.key";
  return db + ".key";
}
