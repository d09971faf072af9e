// kembrik: the game on the desktop. Makes the SDL window from the game's
// window description (gameWindow), installs the SDL platform services, starts
// the shell and runs the message loop: messages first, then a frame whenever
// one is due, and in between it sleeps until the next event or the next
// frame's time.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/data_folders.h"
#include "platform/sdl/sdl_services.h"
#include "platform/services.h"
#include "platform/software/settings_file.h"
#include "resources/game_window.h"
#include "shell/shell.h"
#include "shell/shell_globals.h"

namespace {

// KEMBRIK_FRAME_LOG=path: one line per frame start with its clock reading, for
// measuring the frame pacing from outside. Off unless asked for.
class FrameLog {
 public:
  FrameLog() {
    const char* path = std::getenv("KEMBRIK_FRAME_LOG");
    if (path && *path) {
      file_ = std::fopen(path, "w");
      if (!file_) std::fprintf(stderr, "kembrik: cannot write the frame log %s\n", path);
    }
  }
  ~FrameLog() {
    if (file_) std::fclose(file_);
  }
  void frameStarted(std::uint32_t now) {
    if (!file_) return;
    std::fprintf(file_, "%u\n", static_cast<unsigned>(now));
    std::fflush(file_);
  }

 private:
  std::FILE* file_ = nullptr;
};

int runLoop(SdlServices& sdl) {
  FrameSchedule schedule;
  FrameLog log;
  Message msg;
  for (;;) {
    while (sdl.peekMessage(msg)) dispatchMessage(msg);
    if (sdl.quitPosted()) break;
    std::uint32_t now = sdl.timeGetTime();
    if (!windowInactive && schedule.due(now)) {
      std::uint32_t start = sdl.timeGetTime();
      schedule.started(start);
      log.frameStarted(start);
      runFrame();
      continue;
    }
    // Nothing to do until an event comes or, while active, the next frame is due.
    sdl.waitForEvent(windowInactive ? -1 : static_cast<int>(schedule.waitMs(now)));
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

}  // namespace

int main(int argc, char** argv) {
  setGameFolders(desktopGameFolders());
  if (const std::optional<int> status = handleCommandLine(argc, argv, SettingsFile::defaultPath()))
    return *status;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "kembrik: cannot start the video system: %s\n", SDL_GetError());
    return 1;
  }
  if (!onScreen()) {
    const char* display = std::getenv("DISPLAY");
    std::fprintf(stderr, "kembrik: no display to open the window on (DISPLAY=%s)\n",
                 display ? display : "");
    SDL_Quit();
    return 1;
  }
  int code = 1;
  {
    SdlServices sdl(gameWindow(), SettingsFile::defaultPath());
    std::string error;
    if (!sdl.openWindow(error)) {
      std::fprintf(stderr, "kembrik: %s\n", error.c_str());
    } else {
      sdl.setWindowProc(windowProc);
      sdl.setAboutDialogProc(aboutDialogProc);
      installServices(&sdl);
      startShell();
      code = runLoop(sdl);
      stopShell();
      installServices(nullptr);
      sdl.closeWindow();
    }
  }
  SDL_Quit();
  return code;
}
