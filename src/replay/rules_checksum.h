// A checksum of the tables the rules read as data: the ship hull seeds, the
// shot and power names, the spawn schedule and the sounds. A recording made
// with other tables would play out differently, so it is refused instead.
#pragma once

#include <cstdint>

// Computed once, on the first call.
std::uint32_t rulesChecksum();
