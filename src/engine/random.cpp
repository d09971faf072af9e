#include "engine/random.h"

namespace {
// The generator starts as if seeded with 1, like the C library's.
std::uint32_t state = 1;
}  // namespace

void seedRandom(std::uint32_t seed) {
  state = seed;
}

int nextRandom() {
  state = state * 214013u + 2531011u;
  return static_cast<int>((state >> 16) & 0x7FFF);
}

std::uint32_t randomState() {
  return state;
}
