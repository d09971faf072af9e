// The pace of a recording watched, and the watcher's keys that change it, as
// every front end that shows a replay keeps them: P, Esc or Pause pauses and
// goes on, F6 runs three frames and pauses again (as the game's own F6 does),
// 4 switches between the game's pace and four times it.
#pragma once

#include <cstdint>

class WatchPace {
 public:
  // Counts the pace from now (a change of pace, a pause ended).
  void restart(std::uint32_t now);
  // A watcher's key let go at now; false when it is none of theirs.
  bool key(int virtualKey, std::uint32_t now);
  // Milliseconds until the next frame is due (0 or less: due now).
  std::int32_t untilDue(std::uint32_t now) const;
  // A paced frame ran.
  void ran();
  // Sets the pace to speed times the game's own.
  void setSpeed(unsigned speed, std::uint32_t now);

  bool paused() const { return paused_; }
  unsigned speed() const { return speed_; }

 private:
  bool paused_ = false;
  int stepLeft_ = 0;
  unsigned speed_ = 1;
  std::uint32_t paceStart_ = 0;
  std::uint32_t paced_ = 0;  // frames run since paceStart_
};
