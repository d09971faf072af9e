// kembrik: the game on the desktop. Makes the SDL window from the game's
// window description (gameWindow), installs the SDL platform services, starts
// the shell and runs the message loop: messages first, then a frame whenever
// one is due, and in between it sleeps until the next event or the next
// frame's time. kembrik --replay FILE shows a recorded game in the window
// instead (replay_watch.h).
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "app/sdl/board_client.h"
#include "app/sdl/command_line.h"
#include "app/sdl/data_folders.h"
#include "app/sdl/frame_log.h"
#include "app/sdl/replay_watch.h"
#include "platform/sdl/sdl_services.h"
#include "platform/services.h"
#include "platform/software/settings_file/settings_file.h"
#include "replay/game_recorder.h"
#include "replay/replay_player.h"
#include "resources/game_window.h"
#include "shell/frame_loop.h"
#include "shell/shell.h"

namespace {

constexpr int kBadCommandLine = 2;
constexpr const char* kReplayCaption = "Kembrik replay";
// How long the game waits for a board's start ticket before it starts
// without one.
constexpr long kTicketTimeoutMs = 2000;

// Messages first, then a frame whenever the loop has one due; in between it
// sleeps in SDL's event wait until the next event or the next frame's time
// (with no time limit while the window is inactive).
int runLoop(SdlServices& sdl, GameRecorder& recorder) {
  FrameLoop loop(&recorder);
  FrameLog log;
  Message msg;
  bool toldFull = false;
  for (;;) {
    while (sdl.peekMessage(msg)) loop.dispatch(msg);
    if (sdl.quitPosted()) break;
    std::uint32_t now = sdl.timeGetTime();
    if (loop.due(now)) {
      std::uint32_t start = sdl.timeGetTime();
      log.frameStarted(start);
      loop.runFrame(start);
      if (recorder.full() && !toldFull) {
        std::fprintf(stderr,
                     "kembrik: this session is too long to record; its games are not kept\n");
        toldFull = true;
      }
      continue;
    }
    sdl.waitForEvent(loop.waitMs(now));
  }
  return sdl.exitCode();
}

// SDL falls back to drivers that show nothing when no display answers; the
// game needs a real one unless such a driver was asked for by name.
bool onScreen() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return false;
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  if (chosen && *chosen) return true;
  return std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0 &&
         std::strcmp(driver, "evdev") != 0;
}

// Opens the window, runs `play` on it with the services installed, closes it.
template <typename Play>
int inWindow(SdlServices& sdl, Play play) {
  std::string error;
  if (!sdl.openWindow(error)) {
    std::fprintf(stderr, "kembrik: %s\n", error.c_str());
    return 1;
  }
  sdl.setWindowProc(windowProc);
  sdl.setAboutDialogProc(aboutDialogProc);
  installServices(&sdl);
  const int code = play();
  installServices(nullptr);
  sdl.closeWindow();
  return code;
}

// The game, every game of the session recorded beside the high-score table.
// With a board set, the session starts up on a start ticket from it: the
// clock reads the ticket's start clock all through start-up.
int playGame() {
  const std::string settings = SettingsFile::defaultPath();
  std::optional<BoardTicket> ticket;
  std::string board, error;
  const std::string saved = savedBoardAddress(settings);
  if (!saved.empty() && !boardAddress(saved, board, error))
    std::fprintf(stderr, "kembrik: %s (%s in %s); this session is unticketed\n", error.c_str(),
                 kBoardValue, settings.c_str());
  if (!board.empty()) ticket = askForTicket(board, kTicketTimeoutMs);
  SdlServices sdl(gameWindow(), settings);
  return inWindow(sdl, [&sdl, &ticket] {
    GameRecorder recorder;
    if (ticket) sdl.holdClockAt(ticket->startClock);
    startShell();
    const std::uint32_t startClock = sdl.timeGetTime();
    sdl.releaseClock();
    recorder.startUp(startClock, ticket ? ticket->ticket : "");
    const int code = runLoop(sdl, recorder);
    recorder.shutDown();
    stopShell();
    return code;
  });
}

// A recording watched. Its settings stay in memory: the watcher's own sound
// setting is not the recorded player's.
int watchRecording(Recording recording) {
  WindowDescription window = gameWindow();
  window.title += kReplayTitleSuffix;
  SdlServices sdl(std::move(window), "");
  ReplayPlayer player(std::move(recording));
  return inWindow(sdl, [&sdl, &player] {
    sdl.setSilent(true);
    startShell();
    player.restoreStartUp();
    SdlWatchWindow window(sdl);
    const int code = watchReplay(window, player);
    stopShell();
    return code;
  });
}

// kembrik --submit FILE [--board URL]: no window, no display needed.
int submit(const CommandLine& command) {
  const std::string settings = SettingsFile::defaultPath();
  const std::string given =
      command.boardUrl.empty() ? savedBoardAddress(settings) : command.boardUrl;
  if (given.empty()) {
    std::fprintf(stderr,
                 "kembrik: no board to send to: give --board URL, or set %s=URL under [%s] in "
                 "%s\n",
                 kBoardValue, kSettingsKey, settings.c_str());
    return kBadCommandLine;
  }
  std::string board, error;
  if (!boardAddress(given, board, error)) {
    std::fprintf(stderr, "kembrik: %s\n", error.c_str());
    return kBadCommandLine;
  }
  return submitRecording(command.submitPath, board);
}

}  // namespace

int main(int argc, char** argv) {
  setGameFolders(desktopGameFolders());
  CommandLine command;
  if (const std::optional<int> status =
          handleCommandLine(argc, argv, SettingsFile::defaultPath(), command))
    return *status;
  if (!command.submitPath.empty()) return submit(command);
  const std::string& replayPath = command.replayPath;
  // The recording is read before any window is sought: a file that cannot be
  // played is told first, on stderr, then in a message box where there is a
  // screen to show one on; the exit status is 2, as for any bad command line.
  Recording recording;
  std::string error;
  const bool playable = replayPath.empty() || loadPlayableRecording(replayPath, recording, error);
  if (!playable) std::fprintf(stderr, "kembrik: %s\n", error.c_str());
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    if (!playable) return kBadCommandLine;
    std::fprintf(stderr, "kembrik: cannot start the video system: %s\n", SDL_GetError());
    return 1;
  }
  if (!playable) {
    if (onScreen()) SdlServices(gameWindow(), "").messageBox(error.c_str(), kReplayCaption);
    SDL_Quit();
    return kBadCommandLine;
  }
  if (!onScreen()) {
    const char* display = std::getenv("DISPLAY");
    std::fprintf(stderr, "kembrik: no display to open the window on (DISPLAY=%s)\n",
                 display ? display : "");
    SDL_Quit();
    return 1;
  }
  const int code = replayPath.empty() ? playGame() : watchRecording(std::move(recording));
  SDL_Quit();
  return code;
}
