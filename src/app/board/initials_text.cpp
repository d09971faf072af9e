/*
 * Converts between one-byte codes and the UTF-8 text of the characters with those numbers;
 * textAsCodes undoes codesAsText.
 */
#include "app/board/initials_text.h"

std::string codesAsText(const std::string& codes) {
  std::string out;
  for (unsigned char c : codes) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      // The top two bits go into the lead byte, the low six into the next: 0xDE becomes C3 9E.
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::optional<std::string> textAsCodes(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      continue;
    }
    // U+0080..U+00FF: a lead byte of 0xC2 or 0xC3 and one continuation byte.
    if ((c != 0xC2 && c != 0xC3) || i + 1 == text.size()) return std::nullopt;
    const unsigned char next = static_cast<unsigned char>(text[++i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    // C3 9E gives 0xC0 | 0x1E, which is 0xDE again.
    out.push_back(static_cast<char>(((c & 0x03) << 6) | (next & 0x3F)));
  }
  return out;
}
