// Text layout for the window's own furniture (menu bar, About box), and the
// filled and framed rectangles it is drawn with.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas.h"

// The width of one line of text as drawText lays it out ('&' marks a
// mnemonic and takes no room; "&&" is one '&').
int textWidth(const Font& font, std::string_view text);

// Breaks text into lines no wider than width: at '\n', and between words
// where a line would grow too wide. An empty paragraph stays an empty line.
std::vector<std::string> wrapText(const Font& font, std::string_view text, int width);

// A filled rectangle in one colour, by horizontal lines of a temporary pen.
void fillRect(Canvas& canvas, const HalfOpenRect& rect, Colour colour);
// A one-pixel frame just inside rect.
void frameRect(Canvas& canvas, const HalfOpenRect& rect, Colour colour);
