/*
 * Turns the arguments into a request in CommandLine or into text already printed with an exit
 * status. handleCommandLine takes the options with a file first, then help and version, which must
 * stand alone. Whatever is left falls to one error message at the end, which names the first
 * argument not understood. The board's address is only stored here; its form is checked when the
 * submission starts.
 */
#include "app/sdl/command_line.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/shown_text.h"
#include "platform/game_folders.h"
#include "play/high_scores.h"

#ifndef KEMBRIK_VERSION
// Used when the build defines no version.
#define KEMBRIK_VERSION "unknown"
#endif

namespace {

// Opens the help and also sits inside the error messages, which rely on its closing newline.
constexpr const char* kUsage =
    "Usage: kembrik [--help | --version | --replay FILE | --submit FILE [--board URL]]\n";

// Ends in an open sentence that printHelp completes with the folders of this run, so new text
// belongs above that last line.
constexpr const char* kHelp =
    "\n"
    "Kembrik: protect your planet with a power sling. Click and drag the ball\n"
    "downwards, then let go to shoot it up the screen at the enemy ships.\n"
    "Esc, Pause or P pauses the game; F11 or Alt+Enter switches full screen.\n"
    "\n"
    "  -h, --help     print this help and exit\n"
    "  -v, --version  print the version and exit\n"
    "  --replay FILE  show a recorded game (a .kbr file kept beside the high\n"
    "                 scores) in the window\n"
    "  --submit FILE  send a recorded game to a high-score board, which plays it\n"
    "                 again, and print its answer (the rank, or why it refused)\n"
    "  --board URL    the board --submit sends to (http:// or https://); without\n"
    "                 it, the KembrikBoard value in the settings file. With that\n"
    "                 value set, each session starts up on a start ticket asked\n"
    "                 of the board, so that its games can be ranked as ticketed.\n"
    "                 No board is set at first, and nothing leaves the machine.\n"
    "\n"
    "KEMBRIK_RENDERER in the environment chooses how the window is drawn: gpu\n"
    "(SDL's renderer), software (the CPU) or auto, the default: the GPU where\n"
    "OpenGL runs on a real one.\n"
    "\n"
    "Started in a folder holding its pictures, the game reads them and keeps\n"
    "its high scores there; otherwise it reads the installed pictures and\n"
    "keeps the high scores in $XDG_DATA_HOME/kembrik (~/.local/share/kembrik).\n"
    "Started here, it uses:\n";

// An empty folder name stands for the current folder and would print as nothing.
std::string folderName(const std::string& folder) {
  return folder.empty() ? "the current folder" : folder;
}

// Joins the picture folders in their listed order: an empty entry and /usr/share/kembrik give "the
// current folder, then /usr/share/kembrik".
void printHelp(const std::string& settingsFile) {
  std::printf("%s%s", kUsage, kHelp);
  std::string pictures;
  const std::vector<std::string>& art = gameFolders().art;
  for (std::size_t i = 0; i < art.size(); ++i)
    pictures += (i ? ", then " : "") + folderName(art[i]);
  const std::string& data = gameFolders().data;
  const std::string scores = data.empty() ? std::string(kHighScoreFile) + " in the current folder"
                                          : dataPath(kHighScoreFile);
  std::printf("  pictures     %s\n  high scores  %s\n  settings     %s\n", pictures.c_str(),
              scores.c_str(), settingsFile.c_str());
}

// Matches the whole argument, so neither a shortened option nor --board=URL is recognised.
bool is(const char* arg, const char* option) {
  return std::strcmp(arg, option) == 0;
}

}  // namespace

// Fills out before the later arguments are checked, so its fields count only when the result is
// nullopt.
std::optional<int> handleCommandLine(int argc, const char* const* argv,
                                     const std::string& settingsFile, CommandLine& out) {
  if (argc <= 1) return std::nullopt;
  const char* arg = argv[1];
  // The options that take a file: --replay FILE, --submit FILE [--board URL].
  const bool replay = is(arg, "--replay"), submit = is(arg, "--submit");
  if (replay || submit) {
    // An empty file name is refused like a missing one, because an empty path in CommandLine means
    // the option was not given.
    if (argc == 2 || !*argv[2]) {
      std::fprintf(stderr, "kembrik: %s needs a recording file\n%sTry 'kembrik --help' for more.\n",
                   arg, kUsage);
      return 2;
    }
    (replay ? out.replayPath : out.submitPath) = argv[2];
    if (argc == 3) return std::nullopt;
    if (submit && is(argv[3], "--board")) {
      // Exactly five arguments, as in kembrik --submit a.kbr --board URL. With a sixth, neither
      // this test nor the next one returns, and the code at the end names the extra argument.
      if (argc == 5 && *argv[4]) {
        out.boardUrl = argv[4];
        return std::nullopt;
      }
      if (argc == 4 || !*argv[4]) {
        std::fprintf(stderr,
                     "kembrik: --board needs the board's address\n%sTry 'kembrik --help' "
                     "for more.\n",
                     kUsage);
        return 2;
      }
    }
  }
  // The count must be 2, so --help with anything after it is an error and prints no help.
  if (argc == 2 && (is(arg, "--help") || is(arg, "-h"))) {
    printHelp(settingsFile);
    return 0;
  }
  if (argc == 2 && (is(arg, "--version") || is(arg, "-v"))) {
    std::printf("kembrik %s\n", KEMBRIK_VERSION);
    return 0;
  }
  // A known option with more after it: the first thing not understood is the extra one.
  if (is(arg, "--help") || is(arg, "-h") || is(arg, "--version") || is(arg, "-v")) arg = argv[2];
  // argv[3] exists here: with --replay or --submit, two or three arguments have already returned.
  if (replay || (submit && !is(argv[3], "--board"))) arg = argv[3];
  // argv[5] exists here: --board with no address, an empty one, or nothing after it has already
  // returned.
  if (submit && is(argv[3], "--board")) arg = argv[5];
  // An empty argument does not start with a dash and is reported as unexpected.
  std::fprintf(stderr, "kembrik: %s '%s'\n%sTry 'kembrik --help' for more.\n",
               arg[0] == '-' ? "unknown option" : "unexpected argument", shownText(arg).c_str(),
               kUsage);
  return 2;
}
