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

// The file formats come from a system whose text-mode reading turns a carriage
// return directly before a line feed into nothing, so a CR LF line end reads
// as one line feed and counts as one character against the line limit. Any
// other carriage return is an ordinary character. A Ctrl-Z ends the text
// there: it is put back, so that every later read stops at it too.
int textModeGetc(std::FILE* file) {
  const int c = std::fgetc(file);
  if (c == kTextEndByte) {
    std::ungetc(c, file);
    return EOF;
  }
  if (c != '\r') return c;
  const int next = std::fgetc(file);
  if (next == '\n') return '\n';
  if (next != EOF) std::ungetc(next, file);
  return c;
}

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

bool atTextEnd(std::FILE* file) {
  const int c = std::fgetc(file);
  if (c == EOF) return true;
  std::ungetc(c, file);
  return c == kTextEndByte;
}

void readLine(std::FILE* file, char* buffer) {
  int n = 0;
  while (n < kLineBufferSize - 1) {
    const int c = textModeGetc(file);
    if (c == EOF) break;
    buffer[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  if (n == 0) return;  // nothing read: the buffer keeps what it held
  buffer[n] = '\0';
  while (n > 0 && buffer[n - 1] == '\n') buffer[--n] = '\0';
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
