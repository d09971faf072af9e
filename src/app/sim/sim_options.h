// The command line of kembrik-sim.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "replay/replay_file.h"

struct ShotRequest {
  int frame;
  std::string path;
};

struct SimOptions {
  int frames = 1;
  std::uint32_t clock = 0;
  std::string inputPath;
  bool bot = false;
  std::string tracePath;  // "-" for stdout; empty for none
  std::vector<ShotRequest> shots;
  bool checkPresent = false;
  std::string settingsPath;  // empty: settings kept in memory
  bool framesGiven = false;  // --frames was on the command line
  bool clockGiven = false;
  // A recording to play instead of input; verify also checks its claimed end.
  std::string replayPath;
  bool verify = false;
  // The verification asked for: strict unless --loose; a recording of more
  // frames than the budget is refused unplayed.
  bool loose = false;
  std::uint32_t frameBudget = kDefaultFrameBudget;
  bool frameBudgetGiven = false;
  // Keep recordings of the games as the desktop game does, beside hiscores.dat.
  bool record = false;
  // What the game draws with: "software", "gdi" (Windows' own, in the
  // Windows builds) or "none" (no pixel painted; a --verify's default when
  // it takes no screenshots); and whether text is drawn at all, so that two
  // canvases can be compared outside their fonts.
  std::string canvas = "software";
  bool canvasGiven = false;
  bool noText = false;
  // --help (or -h): the usage on stdout and nothing run.
  bool help = false;
};

// False with a message in error when the arguments are not understood.
bool parseSimOptions(int argc, char** argv, SimOptions& out, std::string& error);

extern const char* const kSimUsage;

// A whole decimal number in [min, max] and nothing else; the options and the
// input script both read theirs with it.
bool parseWholeNumber(const char* text, long long min, long long max, long long& out);
