// Exact a * b / d and a * b % d for 64-bit operands whose product needs more
// than 64 bits: the canvas's line and stretch formulas with coordinates far
// off the surface. Compilers for 64-bit targets have a 128-bit integer and
// use it; 32-bit targets (i686 Windows) get the same results from a long
// division, slower but only ever taken for such far-off coordinates.
#pragma once

#include <cstdint>

#include "platform/big_unsigned.h"

namespace wide {

// The long division, for targets without a 128-bit integer (and for the
// tests, which check it against the built-in one): the 128-bit product in
// the game's wide integer, then one quotient bit at a time.
inline void mulAddDivideByHalves(std::uint64_t a, std::uint64_t b, std::uint64_t c, std::uint64_t d,
                                 std::uint64_t& quotient, std::uint64_t& remainder) {
  BigUnsigned v(a);
  v.multiplyWide(b);
  v.add(BigUnsigned(c));
  std::uint64_t q = 0, r = 0;
  for (int bit = 127; bit >= 0; --bit) {
    r = (r << 1) | (v.bit(bit) ? 1u : 0u);
    q <<= 1;
    if (r >= d) {
      r -= d;
      q |= 1u;
    }
  }
  quotient = q;
  remainder = r;
}

// floor((a * b + c) / d) and its remainder, for a, b, c >= 0, 0 < d < 2^63
// and a quotient below 2^63.
inline void mulAddDivide(std::uint64_t a, std::uint64_t b, std::uint64_t c, std::uint64_t d,
                         std::uint64_t& quotient, std::uint64_t& remainder) {
#ifdef __SIZEOF_INT128__
  const unsigned __int128 v = static_cast<unsigned __int128>(a) * b + c;
  quotient = static_cast<std::uint64_t>(v / d);
  remainder = static_cast<std::uint64_t>(v % d);
#else
  mulAddDivideByHalves(a, b, c, d, quotient, remainder);
#endif
}

}  // namespace wide
