// kembrik.exe: the game on Windows. Makes the window from the game's window
// description (gameWindow) and the executable's resources, installs the Win32
// platform services, starts the shell and runs the message loop: every
// waiting message first, then a frame whenever one is due, and in between it
// sleeps until the next message or the next frame's time, never spinning.
// The game reads its pictures from, and keeps hiscores.dat in, the folder it
// is started in: unpacked from its zip and opened there, that is its own.
// Every game is recorded there as the desktop game records it
// (hiscore-01.kbr to hiscore-10.kbr beside the table, and last-game.kbr).
// A window that cannot be made is said on stderr and the exit status is 1.
// kembrik.exe --replay FILE shows a recorded game in the window instead; a
// file that cannot be played is told in a message box, exit status 2.
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "app/win32/replay_window.h"

#include "platform/services.h"
#include "platform/win32/win32_services.h"
#include "replay/game_recorder.h"
#include "replay/replay_player.h"
#include "resources/game_window.h"
#include "resources/shell_resources.h"
#include "shell/frame_loop.h"
#include "shell/shell.h"

namespace {

constexpr int kBadCommandLine = 2;
constexpr const char* kReplayCaption = "Kembrik replay";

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

// Every waiting message first, then a frame whenever the loop has one due;
// in between it sleeps in MsgWaitForMultipleObjects until the next message or
// the next frame's time (with no time limit while the window is inactive).
int runLoop(Win32Services& win, FrameLoop& loop) {
  for (;;) {
    if (win.pumpMessage()) {
      if (win.quitReceived()) break;
      continue;
    }
    const std::uint32_t now = win.timeGetTime();
    if (!loop.due(now)) {
      win.waitForMessage(loop.waitMs(now));
      continue;
    }
    loop.runFrame(win.timeGetTime());
  }
  return win.exitCode();
}

// The game, every game of the session recorded beside the high-score table.
// The window procedure hands the game its messages through the recorder from
// start-up's end; those sent while the window is made come before it.
int playGame(Win32Services& win) {
  startShell();
  GameRecorder recorder;
  recorder.startUp(win.timeGetTime());
  FrameLoop loop(&recorder);
  win.setWindowProc([&loop](const Message& msg) { return loop.dispatch(msg); });
  const int code = runLoop(win, loop);
  recorder.shutDown();
  win.setWindowProc(windowProc);
  stopShell();
  return code;
}

// A recording watched (replay_window.h), its settings in memory: the
// watcher's own sound setting is not the recorded player's.
int watchRecording(Win32Services& win, Recording recording) {
  win.keepSettingsInMemory();
  win.setSilent(true);
  ReplayPlayer player(std::move(recording));
  Win32WatchWindow window(win);
  startShell();
  player.restoreStartUp();
  const int code = watchReplay(window, player);
  stopShell();
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  std::string replayPath;
  if (argc == 3 && std::strcmp(argv[1], "--replay") == 0) {
    replayPath = argv[2];
  } else if (argc != 1) {
    std::fputs("usage: kembrik.exe [--replay FILE]\n", stderr);
    return kBadCommandLine;
  }
  WindowDescription window = gameWindow();
  if (!replayPath.empty()) window.title += kReplayTitleSuffix;
  Win32Services win(std::move(window), gameResources());
  Recording recording;
  std::string error;
  if (!replayPath.empty() && !loadPlayableRecording(replayPath, recording, error)) {
    std::fprintf(stderr, "kembrik: %s\n", error.c_str());
    win.messageBox(error.c_str(), kReplayCaption);
    return kBadCommandLine;
  }
  win.setWindowProc(windowProc);
  win.setAboutDialogProc(aboutDialogProc);
  // The window procedure runs while the window is made, and paints with these.
  installServices(&win);
  if (!win.openWindow(error)) {
    std::fprintf(stderr, "kembrik: %s\n", error.c_str());
    installServices(nullptr);
    return 1;
  }
  const int code = replayPath.empty() ? playGame(win) : watchRecording(win, std::move(recording));
  installServices(nullptr);
  return code;
}
