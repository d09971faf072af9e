#include "engine/text_utils.h"

#include <array>
#include <cstring>

namespace {

constexpr std::array<std::uint32_t, 256> makeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = makeCrcTable();

// Exactly the six C whitespace characters, whatever the locale says.
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr int kLineBufferSize = 2047;

}  // namespace

std::uint32_t artKey(const char* text) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    crc = (crc >> 8) ^ kCrcTable[(crc ^ *p) & 0xFF];
  }
  return crc;
}

int nextToken(const char* text, int& pos) {
  const int start = pos;
  while (text[pos] != '\0' && !isBlank(text[pos])) ++pos;
  while (text[pos] != '\0' && isBlank(text[pos])) ++pos;
  return start;
}

void readLine(std::FILE* file, char* buffer) {
  // fgets leaves the buffer untouched when it reads nothing at all.
  if (!std::fgets(buffer, kLineBufferSize, file)) return;
  std::size_t n = std::strlen(buffer);
  // A carriage return before the newline goes too, as text-mode reading on
  // the system this file format comes from turns CR LF into LF.
  while (n > 0 && (buffer[n - 1] == '\n' || buffer[n - 1] == '\r')) buffer[--n] = '\0';
}

void copyBounded(const char* src, int srcSize, char* dst, int dstSize) {
  if (dstSize <= 0) return;
  int limit = srcSize - 1 < dstSize - 1 ? srcSize - 1 : dstSize - 1;
  if (limit < 0) limit = 0;
  int n = 0;
  while (n < limit && src[n] != '\0') ++n;
  std::memmove(dst, src, static_cast<std::size_t>(n));
  dst[n] = '\0';
}
