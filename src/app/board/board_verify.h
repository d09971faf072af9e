// The board's one call into the game's verification: the strict rules, the
// board's frame budget, the game's pictures where the worker finds them.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "app/sim/recording_verdict.h"

struct VerifyLimits {
  std::uint32_t maxFrames = 0;
  std::string artFolder;  // the pictures the game reads while it plays
};

// Runs the replay in this process (one at a time: the game's state is
// global); the server calls it only inside a worker process.
RecordingVerdict verifyUpload(std::span<const std::uint8_t> bytes, const VerifyLimits& limits);
