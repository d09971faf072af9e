// The one process-wide pseudo-random generator. Every random draw of the game
// goes through it, in a fixed order, so a run is a pure function of its clock
// and its input; ship hulls depend on this exact rule.
#pragma once

#include <cstdint>

void seedRandom(std::uint32_t seed);
int nextRandom();  // 0 .. 32767
std::uint32_t randomState();
