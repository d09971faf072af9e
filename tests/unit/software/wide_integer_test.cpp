#include "platform/software/canvas/wide_integer.h"

#include <gtest/gtest.h>

#include <cstdint>

// The long division the 32-bit targets use, against the compiler's 128-bit
// integer, on products that need the upper half and on edge operands.
TEST(WideInteger, LongDivisionMatchesTheBuiltInOne) {
  struct Case {
    std::uint64_t a, b, c, d;
  };
  const Case fixed[] = {
      {0, 0, 0, 1},
      {1, 1, 0, 1},
      {8589934590ull, 4294967295ull, 4294967296ull, 8589934592ull},  // a huge line's last step
      {0xFFFFFFFFull, 0xFFFFFFFFull, 0xFFFFFFFFull, 3},
      {1ull << 40, 1ull << 40, 12345, (1ull << 62) + 7},
      {0x7FFFFFFFFFFFFFFFull, 2, 1, 0x7FFFFFFFFFFFFFFFull},
  };
  auto check = [](const Case& k) {
    std::uint64_t q = 0, r = 0;
    wide::mulAddDivideByHalves(k.a, k.b, k.c, k.d, q, r);
    const unsigned __int128 v = static_cast<unsigned __int128>(k.a) * k.b + k.c;
    EXPECT_EQ(q, static_cast<std::uint64_t>(v / k.d)) << k.a << " " << k.b << " " << k.c;
    EXPECT_EQ(r, static_cast<std::uint64_t>(v % k.d)) << k.a << " " << k.b << " " << k.c;
  };
  for (const Case& k : fixed) check(k);
  std::uint64_t state = 0x853C49E6748FEA9Bull;
  auto next = [&] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  for (int i = 0; i < 20000; ++i) {
    // Operands of line and stretch sizes: up to 2^33 by 2^32, divisors to 2^34.
    const std::uint64_t a = next() >> 31, b = next() >> 32, c = next() >> 31;
    const std::uint64_t d = (next() >> 30) | 1;
    if ((static_cast<unsigned __int128>(a) * b + c) / d >> 63) continue;
    check({a, b, c, d});
  }
}
