// The end of a --verify run: does the replayed game end as its recording claims?
#pragma once

#include <string>

#include "replay/replay_player.h"

// After a --verify run of framesRun frames: 0 when the game ended with the
// score, level, counters and state the recording claims, after a line on
// stdout saying so ("verified: score N, level L"); otherwise 1, after
// a line on stderr saying what differs.
int verifyClaim(const std::string& path, const ReplayPlayer& player, int framesRun);
