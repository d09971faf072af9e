// A small recording with every field in use, for the tests of the file and
// the shelf: a clock that wraps, messages before, between and after the
// frames, the widest message values.
#pragma once

#include <string>

#include "replay/replay_file.h"

inline Recording sampleRecording() {
  Recording r;
  r.buildName = "kembrik test build";
  r.ticket =
      "kt1.1767312000000.4294967280.0123456789abcdef0123456789abcdef." + std::string(64, 'f');
  r.rulesChecksum = 0xDEADBEEF;
  r.startClock = 0xFFFFFFF0u;  // the clock wraps during the run
  r.randomState = 123456789;
  r.hullSeed = -5;
  r.soundOn = false;
  for (int i = 0; i < kRecordedHighScoreRows; ++i) {
    r.highScores[i] = RecordedRow{{'A', static_cast<char>('A' + i), 0, 0}, 1600 - 150 * i, 12 - i};
  }
  r.highScores[9].initials = {'-', 0, 0, 0};
  r.highScores[8].initials = {0, 0, 0, 0};
  r.gameStartFrame = 3;
  for (std::uint32_t f = 1; f <= 6; ++f) r.frameClocks.push_back(r.startClock + 34 * f + f % 2);
  r.messages = {
      {1, 0x000F, 0, 0},                          // WM_PAINT
      {1, 0x0006, 1, 0},                          // WM_ACTIVATE
      {3, 0x0201, 1, 0x012C0090},                 // WM_LBUTTONDOWN (144, 300)
      {3, 0x0202, 0, 0x012C0090},                 // WM_LBUTTONUP
      {5, 0x0200, 1, 0xFFF6FFFE},                 // WM_MOUSEMOVE left of and above the window
      {7, 0x0101, 0x0D, 0xC01C0001},              // WM_KEYUP Enter, after the last frame
      {7, 0xFFFFFFFFu, 0xFFFFFFFFu, 0x80000000u}  // the widest values
  };
  r.claimed = RecordedResult{1234, 7, 40, 30, 5, 0};
  return r;
}
