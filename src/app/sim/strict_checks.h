// The strict verification's checks that look at a recording rather than at
// its replay: each returns the one-line reason it refuses, or "" when the
// recording passes.
#pragma once

#include <cstdint>
#include <string>

#include "replay/replay_file.h"

// Every frame clock after the first comes at least 34 ms (less jitterMs)
// after the one before, as the game's loop runs frames: a clock that stands
// still, runs backwards or races is refused.
std::string clockScheduleFault(const Recording& r, std::uint32_t jitterMs);

// A ticketed recording starts up at its ticket's clock.
std::string ticketFault(const Recording& r);

// Right after the game started up with the clock at r.startClock: the
// recorded generator state and hull seed are the ones start-up makes from a
// clock read up to startUpMs before the recorded one (the recorded clock is
// read last, once start-up is done).
std::string startUpFault(const Recording& r, std::uint32_t startUpMs);
