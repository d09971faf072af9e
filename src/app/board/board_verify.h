// A recording played again with the game's own rules, as the runner's
// --verify plays it, and judged by the board's rules: the verdict a worker
// process reports for one upload.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "replay/replay_file.h"

struct BoardVerdict {
  bool ok = false;
  bool wellFormed = false;  // false: no recording at all
  std::string reason;       // one line when not ok
  RecordedResult result;    // as the replay ended
  std::string initials;     // typed into the table by this game; "-" when it made no row
  std::string ticket;       // the start ticket the recording carries; empty for none
  std::uint32_t startClock = 0;
  std::uint32_t frames = 0;
  std::uint32_t durationMs = 0;
};

struct VerifyLimits {
  std::uint32_t maxFrames = 0;
  std::string artFolder;  // the pictures the game reads while it plays
};

// Runs the replay in this process (one at a time: the game's state is
// global); the server calls it only inside a worker process.
BoardVerdict verifyUpload(std::span<const std::uint8_t> bytes, const VerifyLimits& limits);
