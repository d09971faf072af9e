// The runner's recordings: --replay and --verify play one back instead of
// input, --record keeps the games of a run as the desktop game does.
#pragma once

#include <string>

#include "replay/replay_player.h"

// Reads the recording at path and checks that this build plays it the way
// it was played; false with one line naming the file otherwise.
bool loadRecording(const std::string& path, Recording& out, std::string& error);

// After a --verify run of framesRun frames: 0 when the game ended with the
// score, level, counters and state the recording claims; otherwise 1, after
// a line on stderr saying what differs.
int verifyClaim(const std::string& path, const ReplayPlayer& player, int framesRun);
