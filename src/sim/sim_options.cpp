/*
 * Reads the runner's command line into an options structure, stopping at the first argument it
 * cannot use and putting the reason in error. Options already read stay set after a failure, so
 * the result counts only when true is returned. Repeating an option replaces its earlier value,
 * except --shot, which adds to a list.
 */
#include "sim/sim_options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

const char* const kSimUsage =
    "usage: kembrik-sim [--frames N] [--clock MS] [--input FILE] [--bot] [--trace FILE|-]\n"
    "                   [--shot N:FILE.bmp]... [--check-present] [--settings FILE]\n";

// Refuses null, empty text, trailing characters ("12ms") and overflow, and leaves out untouched in
// those cases.
bool parseWholeNumber(const char* text, long long min, long long max, long long& out) {
  if (!text || !*text) return false;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  if (errno != 0 || *end != '\0' || v < min || v > max) return false;
  out = v;
  return true;
}

bool parseSimOptions(int argc, char** argv, SimOptions& out, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Steps i past the value so the loop does not read it as an option. The value is taken as it
    // stands: "--input --bot" names a file "--bot".
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        error = std::string(name) + " needs a value";
        return nullptr;
      }
      return argv[++i];
    };
    long long n = 0;
    if (arg == "--frames") {
      const char* v = value("--frames");
      if (!v) return false;
      if (!parseWholeNumber(v, 0, 100000000, n)) {
        error = "--frames takes a whole number from 0 to 100000000, not '" + std::string(v) + "'";
        return false;
      }
      out.frames = static_cast<int>(n);
    } else if (arg == "--clock") {
      const char* v = value("--clock");
      if (!v) return false;
      if (!parseWholeNumber(v, 0, 4294967295LL, n)) {
        error = "--clock takes milliseconds from 0 to 4294967295, not '" + std::string(v) + "'";
        return false;
      }
      out.clock = static_cast<std::uint32_t>(n);
    } else if (arg == "--input") {
      const char* v = value("--input");
      if (!v) return false;
      out.inputPath = v;
    } else if (arg == "--bot") {
      out.bot = true;
    } else if (arg == "--trace") {
      const char* v = value("--trace");
      if (!v) return false;
      out.tracePath = v;
    } else if (arg == "--shot") {
      const char* v = value("--shot");
      if (!v) return false;
      // The first colon splits the value, so the file name may hold more of them: "12:a:b.bmp" is
      // frame 12 and file "a:b.bmp".
      const char* colon = std::strchr(v, ':');
      const std::string frame = colon ? std::string(v, colon) : std::string();
      // The colon is tested first, so colon[1] is never read through null.
      if (!colon || !parseWholeNumber(frame.c_str(), 1, 100000000, n) || colon[1] == '\0') {
        error = "--shot takes N:FILE.bmp with N a frame from 1, not '" + std::string(v) + "'";
        return false;
      }
      out.shots.push_back({static_cast<int>(n), colon + 1});
    } else if (arg == "--check-present") {
      out.checkPresent = true;
    } else if (arg == "--settings") {
      const char* v = value("--settings");
      if (!v) return false;
      out.settingsPath = v;
    } else {
      error = "unknown argument '" + arg + "'";
      return false;
    }
  }
  return true;
}
