/*
 * Compares the play mode's state with the last one seen, so a start or end is reported once, at
 * the first call after it.
 */
#include "replay/game_boundaries.h"

#include "play/primary_mode.h"
#include "replay/game_snapshot.h"

GameBoundaries::Change GameBoundaries::observe(std::uint32_t framesRun) {
  const PrimaryMode* mode = playMode();
  if (!mode) return Change::none;
  if (!inGame_ && mode->state != TITLE) {
    inGame_ = true;
    startFrame_ = framesRun + 1;
    tableAtStart_ = currentTable();
    return Change::started;
  }
  if (!inGame_ || mode->state != TITLE) return Change::none;
  inGame_ = false;
  endFrame_ = framesRun;
  // The first row that changed is where the game went in.
  const auto table = currentTable();
  // Stays -1 if the table is unchanged, as after a game that earned no row.
  enteredRow_ = -1;
  for (int r = 0; r < kRecordedHighScoreRows && enteredRow_ < 0; ++r) {
    if (!(table[r] == tableAtStart_[r])) enteredRow_ = r;
  }
  return Change::ended;
}
