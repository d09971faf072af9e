// Watching a recording in the page (?watch=...): page.js fetches it (from
// the board, or a file the player dropped or picked, or one of the player's
// own recordings) into the virtual file system before the module starts, and
// the module then plays it instead of the game, at the game's own pace, with
// its sounds. The watcher's keys are the desktop's (watch_pace.h), and so is
// the step (replay_stepper.h): the part of the run before the recorded game,
// and the frames the inactive window passes over, go by as fast as they can;
// at the end the game is back on its title. The watcher's pointer and keys
// never reach the game: it hears only the recorded messages.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "replay/replay_player.h"
#include "replay/replay_stepper.h"

class PageServices;

// The recording page.js put at path (a name in the file system's root),
// when it is one this build plays; otherwise none, with the reason shown.
std::unique_ptr<ReplayPlayer> recordingToWatch(PageServices& web);

class PageWatch : private ReplayHost {
 public:
  PageWatch(PageServices& web, std::unique_ptr<ReplayPlayer> player);
  // After startShell().
  void start();
  // Runs what is due; milliseconds until the next call, or -1 while paused
  // or over (a watcher's key wakes it).
  int tick();
  // The pace, in times the game's own (the watcher's 4 switches between 1
  // and 4; the page's tests watch faster still).
  void setSpeed(unsigned speed);

 private:
  std::uint32_t paceClock() override;
  std::uint32_t gameClock() override;
  void beforeFrame(std::uint32_t frame) override;
  void setSilent(bool silent) override;
  void shown();

  PageServices& web_;
  std::unique_ptr<ReplayPlayer> player_;
  ReplayStepper stepper_;
};
