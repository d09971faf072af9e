// The desktop game's command line. The game itself takes no arguments; a
// player asking for help or the version gets an answer without a window (and
// without a display), --replay FILE shows a recorded game, --submit FILE
// [--board URL] sends one to a high-score board, anything else gets the
// usage and a failure status.
#pragma once

#include <optional>
#include <string>

struct CommandLine {
  std::string replayPath;  // --replay: watch this recording
  std::string submitPath;  // --submit: send this recording
  std::string boardUrl;    // --board, with --submit: the board's address
};

// nullopt: play, or do what `out` asks. Otherwise the text has been printed
// and the value is the exit status: 0 for --help and --version, 2 for
// anything else. The help names the folders this run would use
// (setGameFolders has been called) and the settings file.
std::optional<int> handleCommandLine(int argc, const char* const* argv,
                                     const std::string& settingsFile, CommandLine& out);
