// A float's bits and back. std::bit_cast does the same, but the standard
// library of the browser build lacks it.
#pragma once

#include <cstdint>
#include <cstring>

inline std::uint32_t floatBits(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

inline float floatFromBits(std::uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}
