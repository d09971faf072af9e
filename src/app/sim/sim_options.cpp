#include "app/sim/sim_options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/shown_text.h"

const char* const kSimUsage =
    "usage: kembrik-sim [--frames N] [--clock MS] [--input FILE] [--bot] [--trace FILE|-]\n"
    "                   [--shot N:FILE.bmp]... [--check-present] [--settings FILE]\n"
    "                   [--replay FILE | --verify FILE [--loose] [--frame-budget N]]\n"
    "                   [--record]\n"
    "                   [--canvas software|gdi|none] [--no-text]\n";

bool parseWholeNumber(const char* text, long long min, long long max, long long& out) {
  // strtoll would skip leading white space: a number here starts with its
  // sign or its first digit.
  if (!text || !(text[0] == '+' || text[0] == '-' || (text[0] >= '0' && text[0] <= '9'))) {
    return false;
  }
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  if (errno != 0 || *end != '\0' || v < min || v > max) return false;
  out = v;
  return true;
}

namespace {

using ValueRule = bool (*)(const char* value, SimOptions& out);

bool setFrames(const char* v, SimOptions& out) {
  long long n = 0;
  if (!parseWholeNumber(v, 0, 100000000, n)) return false;
  out.frames = static_cast<int>(n);
  out.framesGiven = true;
  return true;
}

bool setClock(const char* v, SimOptions& out) {
  long long n = 0;
  if (!parseWholeNumber(v, 0, 4294967295LL, n)) return false;
  out.clock = static_cast<std::uint32_t>(n);
  out.clockGiven = true;
  return true;
}

// A file name, kept as it stands: the runner says what is wrong with it when
// it opens the file. Every file option wants a name: an empty one is refused
// (the option left out means no file).
template <std::string SimOptions::*Field>
bool setPath(const char* v, SimOptions& out) {
  if (!*v) return false;
  out.*Field = v;
  return true;
}

// Something other than a file by that name (a FIFO, a device), which would
// be waited on or never hold what is written to it.
bool namesOtherThanAFile(const std::filesystem::path& file) {
  std::error_code ignored;
  const std::filesystem::file_status status = std::filesystem::status(file, ignored);
  return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

// The settings file goes in a folder that is already there: the runner makes
// no folders (only the desktop game makes its own settings folder).
bool setSettings(const char* v, SimOptions& out) {
  const std::filesystem::path file(v);
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  std::error_code ignored;
  if (file.empty() || namesOtherThanAFile(file) ||
      !std::filesystem::is_directory(folder, ignored)) {
    return false;
  }
  out.settingsPath = v;
  return true;
}

// The trace goes to stdout (-) or to a file, never into a FIFO or device.
bool setTrace(const char* v, SimOptions& out) {
  if (std::strcmp(v, "-") != 0 && namesOtherThanAFile(v)) return false;
  return setPath<&SimOptions::tracePath>(v, out);
}

bool addShot(const char* v, SimOptions& out) {
  const char* colon = std::strchr(v, ':');
  if (!colon || colon[1] == '\0') return false;
  long long n = 0;
  if (!parseWholeNumber(std::string(v, colon).c_str(), 1, 100000000, n)) return false;
  out.shots.push_back({static_cast<int>(n), colon + 1});
  return true;
}

bool setFrameBudget(const char* v, SimOptions& out) {
  long long n = 0;
  if (!parseWholeNumber(v, 1, 4294967295LL, n)) return false;
  out.frameBudget = static_cast<std::uint32_t>(n);
  out.frameBudgetGiven = true;
  return true;
}

bool setCanvas(const char* v, SimOptions& out) {
  if (std::strcmp(v, "software") != 0 && std::strcmp(v, "gdi") != 0 && std::strcmp(v, "none") != 0)
    return false;
  out.canvas = v;
  out.canvasGiven = true;
  return true;
}

// One recording a run: --replay plays it, --verify also checks its claim.
template <bool Verify>
bool setRecording(const char* v, SimOptions& out) {
  if (!out.replayPath.empty() || !*v) return false;
  out.replayPath = v;
  out.verify = Verify;
  return true;
}

// A recording brings its own clock and input, and a verification its own
// length; a recorded run must be all input.
bool checkCombinations(const SimOptions& o, std::string& error) {
  if (!o.verify && (o.loose || o.frameBudgetGiven)) {
    error = std::string(o.loose ? "--loose" : "--frame-budget") + " goes with --verify only";
    return false;
  }
  if (o.canvas == "none" && (!o.shots.empty() || o.checkPresent)) {
    error = std::string("--canvas none paints no pixel; ") +
            (o.checkPresent ? "--check-present" : "--shot") + " needs them";
    return false;
  }
  if (o.replayPath.empty()) return true;
  const char* replaying = o.verify ? "--verify" : "--replay";
  const char* clash = o.clockGiven           ? "--clock"
                      : !o.inputPath.empty() ? "--input"
                      : o.bot                ? "--bot"
                      : o.record             ? "--record"
                                             : nullptr;
  if (clash) {
    error = std::string(replaying) + " plays the recording's own clock and input; " + clash +
            " does not go with it";
    return false;
  }
  if (o.verify && o.framesGiven) {
    error = "--verify runs the whole recording; --frames does not go with it";
    return false;
  }
  return true;
}

// An option that takes a value: how it is read, and what a bad one is told.
struct ValueOption {
  const char* name;
  ValueRule apply;
  const char* wants;  // "--frames takes ..., not 'VALUE'"
};

const ValueOption kValueOptions[] = {
    {"--frames", setFrames, "a whole number from 0 to 100000000"},
    {"--clock", setClock, "milliseconds from 0 to 4294967295"},
    {"--input", setPath<&SimOptions::inputPath>, "a file"},
    {"--trace", setTrace, "a file (not a FIFO or device) or -"},
    {"--shot", addShot, "N:FILE.bmp with N a frame from 1"},
    {"--settings", setSettings, "a file in a folder that exists (no folder, FIFO or device)"},
    {"--replay", setRecording<false>, "one recording (with --verify, one between them)"},
    {"--verify", setRecording<true>, "one recording (with --replay, one between them)"},
    {"--canvas", setCanvas, "software, gdi or none"},
    {"--frame-budget", setFrameBudget, "a whole number of frames from 1 to 4294967295"},
};

const ValueOption* findValueOption(const std::string& arg) {
  for (const ValueOption& o : kValueOptions) {
    if (arg == o.name) return &o;
  }
  return nullptr;
}

}  // namespace

bool parseSimOptions(int argc, char** argv, SimOptions& out, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--bot") {
      out.bot = true;
    } else if (arg == "--check-present") {
      out.checkPresent = true;
    } else if (arg == "--record") {
      out.record = true;
    } else if (arg == "--loose") {
      out.loose = true;
    } else if (arg == "--no-text") {
      out.noText = true;
    } else if (arg == "--help" || arg == "-h") {
      out.help = true;
    } else if (const ValueOption* option = findValueOption(arg)) {
      if (i + 1 >= argc) {
        error = arg + " needs a value";
        return false;
      }
      const char* value = argv[++i];
      if (!option->apply(value, out)) {
        error = arg + " takes " + option->wants + ", not '" + shownText(value) + "'";
        return false;
      }
    } else {
      error = "unknown argument '" + shownText(arg) + "'";
      return false;
    }
  }
  if (!checkCombinations(out, error)) return false;
  // A verification that shows nobody its pictures paints none.
  if (out.verify && !out.canvasGiven && out.shots.empty() && !out.checkPresent) out.canvas = "none";
  return true;
}
