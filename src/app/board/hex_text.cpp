/*
 * Writes each byte as two digits, the high half first, so 0x3A becomes 3a.
 */
#include "app/board/hex_text.h"

std::string lowerHex(const unsigned char* data, std::size_t size) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(2 * size);
  for (std::size_t i = 0; i < size; ++i) {
    out.push_back(digits[data[i] >> 4]);
    out.push_back(digits[data[i] & 15]);
  }
  return out;
}
