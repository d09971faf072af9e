// Exact a * b / d and a * b % d for 64-bit operands whose product needs more
// than 64 bits: the canvas's line and stretch formulas with coordinates far
// off the surface. Compilers for 64-bit targets have a 128-bit integer and
// use it; 32-bit targets (i686 Windows) get the same results from a long
// division, slower but only ever taken for such far-off coordinates.
#pragma once

#include <cstdint>

namespace wide {

// The long division, for targets without a 128-bit integer (and for the
// tests, which check it against the built-in one): the 128-bit product from
// 32-bit halves, then one quotient bit at a time.
inline void mulAddDivideByHalves(std::uint64_t a, std::uint64_t b, std::uint64_t c, std::uint64_t d,
                                 std::uint64_t& quotient, std::uint64_t& remainder) {
  const std::uint64_t aLo = a & 0xFFFFFFFFu, aHi = a >> 32;
  const std::uint64_t bLo = b & 0xFFFFFFFFu, bHi = b >> 32;
  const std::uint64_t ll = aLo * bLo, lh = aLo * bHi, hl = aHi * bLo, hh = aHi * bHi;
  const std::uint64_t middle = (ll >> 32) + (lh & 0xFFFFFFFFu) + (hl & 0xFFFFFFFFu);
  std::uint64_t lo = (ll & 0xFFFFFFFFu) | (middle << 32);
  std::uint64_t hi = hh + (lh >> 32) + (hl >> 32) + (middle >> 32);
  lo += c;
  hi += lo < c ? 1 : 0;
  std::uint64_t q = 0, r = 0;
  for (int bit = 127; bit >= 0; --bit) {
    r = (r << 1) | ((bit >= 64 ? hi >> (bit - 64) : lo >> bit) & 1u);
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
