// Where the games of a run start and end, seen the way the recorder sees
// them: after every message handed over and after every frame. A game starts
// when the play mode leaves its title and ends when it is back on it; the
// frame a start is dated to is the frame whose messages were being handed
// over, or the next one when a frame itself started it.
#pragma once

#include <array>
#include <cstdint>

#include "replay/replay_file.h"

class GameBoundaries {
 public:
  enum class Change { none, started, ended };

  // framesRun: the frames that have run so far.
  Change observe(std::uint32_t framesRun);

  bool inGame() const { return inGame_; }
  // Forgets a game in progress (one that can no longer be kept whole).
  void drop() { inGame_ = false; }
  // The frame the last game started at (1 before any game).
  std::uint32_t startFrame() const { return startFrame_; }
  // The frames run when the last game ended (0 before any end).
  std::uint32_t endFrame() const { return endFrame_; }
  // The row the last game that ended went into, or -1.
  int enteredRow() const { return enteredRow_; }

 private:
  bool inGame_ = false;
  std::uint32_t startFrame_ = 1;
  std::uint32_t endFrame_ = 0;
  int enteredRow_ = -1;
  std::array<RecordedRow, kRecordedHighScoreRows> tableAtStart_{};
};
