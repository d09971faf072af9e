// Text from outside (a command line, a file) quoted in an error line: control
// characters shown as '?', so that whatever was passed cannot drive the
// terminal the line appears on, and a long text cut, so that a line stays a
// line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

constexpr std::size_t kShownTextLength = 100;

inline std::string shownText(std::string_view text) {
  std::string out;
  for (char c : text.substr(0, kShownTextLength)) {
    const unsigned char u = static_cast<unsigned char>(c);
    out += u < 0x20 || u == 0x7F ? '?' : c;
  }
  if (text.size() > kShownTextLength) {
    out += "... (" + std::to_string(text.size()) + " characters)";
  }
  return out;
}
