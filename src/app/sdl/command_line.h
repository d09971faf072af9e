// The desktop game's command line. The game itself takes no arguments; a
// player asking for help or the version gets an answer without a window (and
// without a display), --replay FILE shows a recorded game, anything else gets
// the usage and a failure status.
#pragma once

#include <optional>
#include <string>

// nullopt: play, or with replayPath set, watch that recording. Otherwise the
// text has been printed and the value is the exit status: 0 for --help and
// --version, 2 for anything else.
// The help names the folders this run would use (setGameFolders has been
// called) and the settings file.
std::optional<int> handleCommandLine(int argc, const char* const* argv,
                                     const std::string& settingsFile, std::string& replayPath);
