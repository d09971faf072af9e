// Small text helpers shared by the art cache and the high-score file.
#pragma once

#include <cstdint>
#include <cstdio>

// Exactly the six C whitespace characters, whatever the locale says.
inline bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The size of a buffer for readLine.
constexpr int kLineBufferSize = 2047;

// CRC-32 (reflected 0xEDB88320) from 0xFFFFFFFF without the final inversion.
std::uint32_t artKey(const char* text);
// Returns the start of the token at pos and moves pos past it and the
// whitespace after it; at the end of the text the result equals the new pos.
int nextToken(const char* text, int& pos);
// Text-mode reading on the system the game's files come from ends the text
// at a Ctrl-Z byte, as if the file ended there.
constexpr int kTextEndByte = 0x1A;
// True when a text-mode read has nothing more to give: the end of the file,
// or a Ctrl-Z.
bool atTextEnd(std::FILE* file);
// One line of at most 2046 characters into buffer (kLineBufferSize), line
// feeds at its end removed; at the end of the text buffer keeps what it held.
// Read as a text-mode stream: a CR directly before an LF is dropped, other CRs
// stay, and a Ctrl-Z ends the text.
void readLine(std::FILE* file, char* buffer);
void copyBounded(const char* src, int srcSize, char* dst, int dstSize);
