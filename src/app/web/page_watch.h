// Watching a recording in the page (?watch=...): page.js fetches it (from
// the board, or a file the player dropped or picked, or one of the player's
// own recordings) into the virtual file system before the module starts, and
// the module then plays it instead of the game, at the game's own pace, with
// its sounds. The watcher's keys are the desktop's (watch_pace.h). The part of the run before the
// recorded game goes by as fast as it can, in silence; at the end the game is back on its title.
// The watcher's pointer and keys never reach the game: it hears only the recorded messages.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "replay/replay_player.h"
#include "replay/watch_pace.h"
#include "shell/frame_loop.h"

class PageServices;

// The recording page.js put at path (a name in the file system's root),
// when it is one this build plays; otherwise none, with the reason shown.
std::unique_ptr<ReplayPlayer> recordingToWatch(PageServices& web);

class PageWatch {
 public:
  PageWatch(PageServices& web, std::unique_ptr<ReplayPlayer> player);
  // After startShell().
  void start();
  // Runs what is due; milliseconds until the next call, or -1 while paused
  // (a watcher's key wakes it).
  int tick();
  // The pace, in times the game's own (the watcher's 4 switches between 1
  // and 4; the page's tests watch faster still).
  void setSpeed(unsigned speed);

 private:
  void runOne();
  void shown();

  PageServices& web_;
  std::unique_ptr<ReplayPlayer> player_;
  std::uint32_t next_ = 1;  // the frame to run next
  WatchPace pace_;
  FrameLoop loop_;
};
