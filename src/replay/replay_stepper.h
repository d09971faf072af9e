// The step of a recording watched, frame by frame, as every front end that
// shows a replay takes it (the desktop's window, kembrik.exe's, the page):
// which recorded frame runs next and whether it runs now or when the
// watcher's pace says. The part of the run before the recorded game's
// starting click goes by as fast as it can, in silence, and so do the
// recorded frames that the inactive window passes over (the frame loop's
// rule); the recorded game itself goes at the game's own pace from its first
// frame. How a front end waits for the next frame, and for the watcher's
// keys, is its own.
#pragma once

#include <cstdint>

#include "replay/watch_pace.h"
#include "shell/frame_loop.h"

class ReplayPlayer;

// What a front end lends the stepper.
class ReplayHost {
 public:
  virtual ~ReplayHost() = default;
  // The watcher's own clock, which the pace counts on.
  virtual std::uint32_t paceClock() = 0;
  // The game's clock, which a frame runs at.
  virtual std::uint32_t gameClock() = 0;
  // Before recorded frame `frame` is handed over (a front end whose game
  // clock is held sets it here).
  virtual void beforeFrame(std::uint32_t frame) {}
  // After each frame that ran, with the clock it started at.
  virtual void frameStarted(std::uint32_t now) {}
  virtual void setSilent(bool silent) = 0;
};

class ReplayStepper {
 public:
  // After the shell has started and the recording's start-up state is in,
  // with the host silent for the run before the game; now on the pace's clock.
  ReplayStepper(ReplayHost& host, ReplayPlayer& player, std::uint32_t now);

  // Runs the next frame when it is one of the fast run's or the pace has it
  // due; the milliseconds until the next frame is due by the pace (0 or less:
  // a frame may run at once). Neither while paused() or over().
  std::int32_t step();

  // The next frame goes by as fast as it can: it comes before the recorded
  // game, or the window is inactive.
  bool fastNow() const;
  // Past the recording with the window inactive: no message will come that
  // could make it active, so no frame runs again.
  bool over() const;
  bool paused() const { return pace_.paused(); }
  WatchPace& pace() { return pace_; }
  // The frame to run next, from 1.
  std::uint32_t nextFrame() const { return next_; }

 private:
  // The next recorded frame through the frame loop; whether it ran.
  bool runOne();
  void say(const char* what) const;

  ReplayHost& host_;
  ReplayPlayer& player_;
  FrameLoop loop_;
  WatchPace pace_;
  std::uint32_t next_ = 1;
  bool tell_ = false;  // KEMBRIK_DEBUG_UI: where the replay stands, on stderr
};
