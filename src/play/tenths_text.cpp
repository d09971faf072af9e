/*
 * Turns a float into text with one decimal by integer arithmetic on its bits. roundedTenths scales
 * the value to a whole number of tenths, and formatTenths peels decimal digits off that number,
 * sets the point before the last one and copies what fits.
 */
#include "play/tenths_text.h"

#include <cstdint>

#include "platform/big_unsigned.h"
#include "engine/float_bits.h"

namespace {

// |value| * 10 rounded to an integer, halves away from zero. value is
// mantissa * 2^exponent exactly, so the product is exact too.
BigUnsigned roundedTenths(std::uint32_t bits) {
  const int biased = static_cast<int>((bits >> 23) & 0xFF);
  const std::uint64_t mantissa = (bits & 0x7FFFFF) | (biased ? 0x800000u : 0u);
  // A zero exponent field marks a subnormal, which has no hidden bit and shares the exponent of
  // field value 1.
  const int exponent = (biased ? biased : 1) - 150;
  const std::uint64_t tens = mantissa * 10;  // below 2^28
  if (exponent >= 0) {
    BigUnsigned r(tens);
    r.shiftLeft(exponent);
    return r;
  }
  if (-exponent >= 40) return BigUnsigned(0);  // below a twentieth: rounds to zero
  const int drop = -exponent;
  const std::uint64_t whole = tens >> drop;
  const std::uint64_t rest = tens & ((std::uint64_t{1} << drop) - 1);
  const std::uint64_t half = std::uint64_t{1} << (drop - 1);
  // For 31.25 the dropped 19 bits are exactly half, so 312 becomes 313.
  return BigUnsigned(whole + (rest >= half ? 1 : 0));
}

}  // namespace

int formatTenths(char* out, std::size_t size, float value) {
  const std::uint32_t bits = floatBits(value);
  char text[64];
  int length = 0;
  if (bits >> 31) text[length++] = '-';
  if ((bits & 0x7F800000) == 0x7F800000) {
    for (const char* s = (bits & 0x7FFFFF) ? "nan" : "inf"; *s; ++s) text[length++] = *s;
  } else {
    BigUnsigned tenths = roundedTenths(bits);
    char digits[48];
    int count = 0;
    do {
      digits[count++] = static_cast<char>('0' + tenths.divideByTen());
    } while (!tenths.isZero() || count < 2);  // at least "0.d"
    // Digits were collected lowest first, so they are written backwards.
    for (int i = count - 1; i >= 1; --i) text[length++] = digits[i];
    text[length++] = '.';
    text[length++] = digits[0];
  }
  if (size > 0) {
    // One byte is kept for the terminator.
    const std::size_t kept = static_cast<std::size_t>(length) < size ? length : size - 1;
    for (std::size_t i = 0; i < kept; ++i) out[i] = text[i];
    out[kept] = '\0';
  }
  return length;
}
