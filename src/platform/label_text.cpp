/*
 * Takes the '&' marks out of a line in one pass; mnemonicOf reads that same result, so the first
 * underlined character is the mnemonic.
 */
#include "platform/label_text.h"

#include <cctype>

std::vector<LineChar> lineChars(std::string_view line) {
  std::vector<LineChar> out;
  out.reserve(line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    if (c == '&') {
      if (i + 1 >= line.size()) break;  // a lone trailing '&' shows nothing
      ++i;
      unsigned char next = static_cast<unsigned char>(line[i]);
      // "A&&B&C" gives A, &, B and an underlined C.
      out.push_back({next, next != '&'});
      continue;
    }
    out.push_back({c, false});
  }
  return out;
}

char mnemonicOf(std::string_view label) {
  for (const LineChar& c : lineChars(label))
    if (c.underlined) return static_cast<char>(std::tolower(c.byte));
  return 0;
}
