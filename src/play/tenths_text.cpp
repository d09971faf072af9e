#include "play/tenths_text.h"

#include <cstdint>

#include "engine/float_bits.h"

namespace {

// Ten times the largest float is below 2^132: five 32-bit words hold it.
constexpr int kWords = 5;

struct Wide {
  std::uint32_t word[kWords] = {};  // least significant first

  bool isZero() const {
    for (std::uint32_t w : word) {
      if (w) return false;
    }
    return true;
  }

  void shiftLeft(int bits) {
    for (; bits > 0; --bits) {
      std::uint32_t carry = 0;
      for (std::uint32_t& w : word) {
        const std::uint32_t next = w >> 31;
        w = (w << 1) | carry;
        carry = next;
      }
    }
  }

  // Divides by ten in place; returns the remainder.
  int divideByTen() {
    std::uint64_t rest = 0;
    for (int i = kWords - 1; i >= 0; --i) {
      const std::uint64_t v = (rest << 32) | word[i];
      word[i] = static_cast<std::uint32_t>(v / 10);
      rest = v % 10;
    }
    return static_cast<int>(rest);
  }
};

// |value| * 10 rounded to an integer, halves away from zero. value is
// mantissa * 2^exponent exactly, so the product is exact too.
Wide roundedTenths(std::uint32_t bits) {
  const int biased = static_cast<int>((bits >> 23) & 0xFF);
  const std::uint64_t mantissa = (bits & 0x7FFFFF) | (biased ? 0x800000u : 0u);
  const int exponent = (biased ? biased : 1) - 150;
  const std::uint64_t tens = mantissa * 10;  // below 2^28
  Wide r;
  if (exponent >= 0) {
    r.word[0] = static_cast<std::uint32_t>(tens);
    r.shiftLeft(exponent);
  } else if (-exponent < 40) {
    const int drop = -exponent;
    const std::uint64_t whole = tens >> drop;
    const std::uint64_t rest = tens & ((std::uint64_t{1} << drop) - 1);
    const std::uint64_t half = std::uint64_t{1} << (drop - 1);
    const std::uint64_t rounded = whole + (rest >= half ? 1 : 0);
    r.word[0] = static_cast<std::uint32_t>(rounded);
    r.word[1] = static_cast<std::uint32_t>(rounded >> 32);
  }  // else below a twentieth: rounds to zero
  return r;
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
    Wide tenths = roundedTenths(bits);
    char digits[48];
    int count = 0;
    do {
      digits[count++] = static_cast<char>('0' + tenths.divideByTen());
    } while (!tenths.isZero() || count < 2);  // at least "0.d"
    for (int i = count - 1; i >= 1; --i) text[length++] = digits[i];
    text[length++] = '.';
    text[length++] = digits[0];
  }
  if (size > 0) {
    const std::size_t kept = static_cast<std::size_t>(length) < size ? length : size - 1;
    for (std::size_t i = 0; i < kept; ++i) out[i] = text[i];
    out[kept] = '\0';
  }
  return length;
}
