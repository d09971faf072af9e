// kembrik: the game on the desktop. Makes the SDL window, installs the SDL
// platform services, starts the shell and runs the message loop: messages
// first, then a frame whenever one is due, and in between it sleeps until the
// next event or the next frame's time.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/sdl/sdl_services.h"
#include "platform/services.h"
#include "platform/settings_file.h"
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

}  // namespace

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "kembrik: cannot start the video system: %s\n", SDL_GetError());
    return 1;
  }
  int code = 1;
  {
    SdlServices sdl(SettingsFile::defaultPath());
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
