// How a line of text reads once its '&' marks are taken out: shared by the
// canvas that draws it, the window furniture that measures it and the menu
// rules that find its mnemonic, so that the three never disagree.
#pragma once

#include <string_view>
#include <vector>

struct LineChar {
  unsigned char byte;
  bool underlined;  // the character after a single '&': the mnemonic
};

// The characters of one line: "&x" is an underlined x, "&&" a plain '&', and
// a lone '&' at the end shows nothing.
std::vector<LineChar> lineChars(std::string_view line);

// The mnemonic of a label ("&Options" -> 'o'), in lower case; 0 for none.
char mnemonicOf(std::string_view label);
