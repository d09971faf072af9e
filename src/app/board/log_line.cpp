/*
 * Writes log lines as JSON to stderr and supplies the clock and time format they use.
 */
#include "app/board/log_line.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

long long nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string isoTime(long long ms) {
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  // Appends the milliseconds strftime cannot write: 1500 gives 1970-01-01T00:00:01.500Z.
  std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(ms % 1000));
  return text;
}

void logLine(const char* event, nlohmann::json fields) {
  nlohmann::json line = {{"time", isoTime(nowMs())}, {"event", event}};
  // A field named time or event replaces the one set above.
  line.update(fields);
  // Replace, never throw, on bytes that are not UTF-8 (a client's header, say).
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // Shared by all callers and held only for the write; the text is built before.
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  std::fprintf(stderr, "%s\n", text.c_str());
}
