// kembrik.exe: the game on Windows. Makes the window from the game's window
// description (gameWindow) and the executable's resources, installs the Win32
// platform services, starts the shell and runs the message loop: every
// waiting message first, then a frame whenever one is due, and in between it
// sleeps until the next message or the next frame's time, never spinning.
// The game reads its pictures from, and keeps hiscores.dat in, the folder it
// is started in: unpacked from its zip and opened there, that is its own.
#include <cstdio>
#include <string>

#include "platform/services.h"
#include "platform/win32/win32_services.h"
#include "resources/game_window.h"
#include "resources/shell_resources.h"
#include "shell/shell.h"
#include "shell/shell_globals.h"

namespace {

WindowResources gameResources() {
  WindowResources r;
  r.menuId = res::kMenuId;
  r.acceleratorsId = res::kAcceleratorsId;
  r.aboutDialogId = res::kAboutDialogId;
  r.largeIconId = res::kLargeIconId;
  r.smallIconId = res::kSmallIconId;
  r.classNameStringId = res::kClassNameStringId;
  r.settingsKey = "Software\\PLX";  // where the game keeps its sound setting
  return r;
}

int runLoop(Win32Services& win) {
  FrameSchedule schedule;
  for (;;) {
    if (win.pumpMessage()) {
      if (win.quitReceived()) break;
      continue;
    }
    const std::uint32_t now = win.timeGetTime();
    if (windowInactive || !schedule.due(now)) {
      // Inactive: nothing runs until a message (activation) comes.
      win.waitForMessage(windowInactive ? -1 : static_cast<int>(schedule.waitMs(now)));
      continue;
    }
    schedule.started(win.timeGetTime());
    runFrame();
  }
  return win.exitCode();
}

}  // namespace

int main() {
  Win32Services win(gameWindow(), gameResources());
  win.setWindowProc(windowProc);
  win.setAboutDialogProc(aboutDialogProc);
  // The window procedure runs while the window is made, and paints with these.
  installServices(&win);
  std::string error;
  if (!win.openWindow(error)) {
    std::fprintf(stderr, "kembrik: %s\n", error.c_str());
    installServices(nullptr);
    return 0;
  }
  startShell();
  const int code = runLoop(win);
  stopShell();
  installServices(nullptr);
  return code;
}
