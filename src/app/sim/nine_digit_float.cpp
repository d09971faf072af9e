#include "app/sim/nine_digit_float.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/big_unsigned.h"
#include "engine/float_bits.h"

namespace {

constexpr int kDigits = 9;
constexpr std::uint32_t kLow = 100000000;    // the smallest nine-digit number
constexpr std::uint32_t kHigh = 1000000000;  // one past the largest

// mantissa * 2^exponent * 10^scale rounded to an integer, halves to even
// (as printf rounds the exact value); a result that needs more than 32 bits
// comes back as UINT32_MAX, more than nine digits, which is all the caller
// needs to know. A negative scale comes only with a value of ten digits or
// more before the point, which a float has only with a positive exponent.
std::uint32_t scaledRounded(std::uint32_t mantissa, int exponent, int scale) {
  // Most values the game has (from about 1e-4 to 1e4) scale within 64 bits.
  constexpr int kPowersIn64 = 13;  // 2^24 * 10^12 < 2^64
  if (scale >= 0 && scale < kPowersIn64 && exponent < 0 && exponent > -64) {
    std::uint64_t ten = 1;
    for (int i = 0; i < scale; ++i) ten *= 10;
    const std::uint64_t n = mantissa * ten;
    const int k = -exponent;
    const std::uint64_t q = n >> k;
    const std::uint64_t rest = n & ((std::uint64_t{1} << k) - 1);
    const std::uint64_t half = std::uint64_t{1} << (k - 1);
    const std::uint64_t r = q + (rest > half || (rest == half && (q & 1u)) ? 1 : 0);
    return r > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(r);
  }
  BigUnsigned n(mantissa);
  for (int i = 0; i < scale; ++i) n.multiply(10);
  if (exponent >= 0) n.shiftLeft(exponent);
  std::uint32_t q;
  bool above, half;
  if (scale < 0) {
    // Ten to the -scale divides a value that has no fraction.
    std::uint32_t top = 0;
    bool sticky = false;
    for (int i = 0; i < -scale; ++i) {
      sticky = sticky || top != 0;
      top = n.divideByTen();
    }
    q = n.bitsFrom(0);
    above = top > 5 || (top == 5 && sticky);
    half = top == 5 && !sticky;
  } else if (exponent < 0) {
    const int k = -exponent;
    q = n.bitsFrom(k);
    above = n.bit(k - 1) && n.anyBelow(k - 1);
    half = n.bit(k - 1) && !n.anyBelow(k - 1);
  } else {
    q = n.bitsFrom(0);
    above = half = false;
  }
  if ((above || (half && (q & 1u))) && q < UINT32_MAX) ++q;
  return q;
}

char* writeDigits(std::uint32_t v, int count, char* out) {
  for (int i = count - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + v % 10);
    v /= 10;
  }
  return out + count;
}

// Drops trailing zeros of [first, end) and the point before them when none
// is left; returns the new end.
char* trimZeros(char* point, char* end) {
  while (end > point + 1 && end[-1] == '0') --end;
  return end == point + 1 ? point : end;
}

// Nine significant digits with decimal exponent x as %g places them: plain
// from 1e-4 up to 1e9, in exponent form outside; trailing zeros dropped.
char* placeDigits(const char* digits, int x, char* p) {
  if (x >= -4 && x < kDigits) {
    if (x >= 0) {
      std::memcpy(p, digits, static_cast<std::size_t>(x + 1));
      p += x + 1;
      char* point = p;
      *p++ = '.';
      std::memcpy(p, digits + x + 1, static_cast<std::size_t>(kDigits - 1 - x));
      p = trimZeros(point, p + (kDigits - 1 - x));
    } else {
      *p++ = '0';
      char* point = p;
      *p++ = '.';
      for (int i = 0; i < -x - 1; ++i) *p++ = '0';
      std::memcpy(p, digits, kDigits);
      p = trimZeros(point, p + kDigits);
    }
  } else {
    *p++ = digits[0];
    char* point = p;
    *p++ = '.';
    std::memcpy(p, digits + 1, kDigits - 1);
    p = trimZeros(point, p + kDigits - 1);
    *p++ = 'e';
    *p++ = x < 0 ? '-' : '+';
    const int e = x < 0 ? -x : x;
    p = writeDigits(static_cast<std::uint32_t>(e), e >= 100 ? 3 : 2, p);
  }
  return p;
}

}  // namespace

std::size_t writeNineDigitFloat(float value, char* out) {
  if (!std::isfinite(value)) {
    char buf[kNineDigitFloatMax + 1];
    const int n = std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));
    std::memcpy(out, buf, static_cast<std::size_t>(n));
    return static_cast<std::size_t>(n);
  }
  char* p = out;
  const std::uint32_t bits = floatBits(value);
  if (bits >> 31) *p++ = '-';
  const int biased = static_cast<int>((bits >> 23) & 0xFF);
  const std::uint32_t fraction = bits & 0x7FFFFF;
  if (biased == 0 && fraction == 0) {
    *p++ = '0';
    return static_cast<std::size_t>(p - out);
  }
  const std::uint32_t mantissa = biased ? fraction | 0x800000 : fraction;
  const int exponent = (biased ? biased : 1) - 150;

  // The decimal exponent: a guess from the logarithm, corrected until the
  // rounded digits are nine (rounding up may carry into a tenth).
  int x = static_cast<int>(std::floor(std::log10(std::fabs(static_cast<double>(value)))));
  std::uint32_t q = scaledRounded(mantissa, exponent, kDigits - 1 - x);
  for (;;) {
    if (q >= kHigh) {
      ++x;
    } else if (q < kLow) {
      --x;
    } else {
      break;
    }
    q = scaledRounded(mantissa, exponent, kDigits - 1 - x);
  }

  char digits[kDigits];
  writeDigits(q, kDigits, digits);
  p = placeDigits(digits, x, p);
  return static_cast<std::size_t>(p - out);
}
