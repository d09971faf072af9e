// The frame loop every front end drives: the desktop game, kembrik.exe, the
// page, the runner, and the players of recordings (the replay window, the
// runner's --replay and --verify). It holds the frame schedule, the rule that
// no frame runs while the window is inactive, and the recorder, so that a
// game runs the same frames, live or recorded, wherever it is played. A front
// end hands it the messages its window has for the game (a player of a
// recording, the recorded ones) and asks it for frames; how it waits in
// between (SDL's event wait, MsgWaitForMultipleObjects, the browser's timers,
// nothing at all on the runner's virtual clock) is the front end's own.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

class GameRecorder;

// When the next frame may start: 34 ms after the previous one started, on the
// 32-bit millisecond clock (compared so that the clock's wrap changes
// nothing). A frame that took longer than that is followed at once. The
// schedule knows nothing of the window; FrameLoop adds that rule.
class FrameSchedule {
 public:
  static constexpr std::uint32_t kFrameMs = 34;
  bool due(std::uint32_t now) const;
  // Milliseconds from now until the next frame may start (0 if due).
  std::uint32_t waitMs(std::uint32_t now) const;
  void started(std::uint32_t now) { lastStart_ = now; }

 private:
  std::uint32_t lastStart_ = 0;
};

// Whether a frame may run now: never while the window is inactive (the game
// then stands still under its pause notice). Live play and every player of a
// recording keep this one rule; a recorded frame that comes while the
// recorded window is inactive is passed over, as the live game would have.
bool frameMayRun();

class FrameLoop {
 public:
  // recorder: where the run is recorded (started up by the front end), or
  // null for a run that keeps no recording.
  explicit FrameLoop(GameRecorder* recorder = nullptr) : recorder_(recorder) {}

  // A message for the game, through the recorder when there is one; what the
  // window procedure returned.
  LResult dispatch(const Message& msg);

  // A frame is due by the schedule at `now` and may run.
  bool due(std::uint32_t now) const;
  // Runs the frame that starts at `now` (the clock recorded with it), unless
  // the window is inactive; returns whether it ran.
  bool runFrame(std::uint32_t now);
  // How long the front end may wait before asking again: -1 while the window
  // is inactive (only a message can change that), else the milliseconds
  // until the next frame is due.
  int waitMs(std::uint32_t now) const;

 private:
  FrameSchedule schedule_;
  GameRecorder* recorder_;
};
