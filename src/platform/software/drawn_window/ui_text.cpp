/*
 * Measures and wraps text by glyph advances, and paints rectangles through whatever pen the canvas
 * has selected. wrapText measures each candidate line with textWidth, so both must count mnemonic
 * marks alike, and frameRect is four calls to fillRect.
 */
#include "platform/software/drawn_window/ui_text.h"

#include "platform/label_text.h"
#include "platform/software/canvas/rendered_font.h"

int textWidth(const Font& font, std::string_view text) {
  // Only a RenderedFont has real advances; with another font each character counts as half the
  // cell height.
  const auto* rendered = dynamic_cast<const RenderedFont*>(&font);
  int width = 0;
  for (const LineChar& c : lineChars(text))
    width += rendered ? rendered->glyph(c.byte).advance : font.cellHeight() / 2;
  return width;
}

std::vector<std::string> wrapText(const Font& font, std::string_view text, int width) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view paragraph = text.substr(start, end - start);
    std::string line;
    std::size_t pos = 0;
    while (pos < paragraph.size()) {
      std::size_t wordEnd = paragraph.find(' ', pos);
      if (wordEnd == std::string_view::npos) wordEnd = paragraph.size();
      std::string word(paragraph.substr(pos, wordEnd - pos));
      std::string candidate = line.empty() ? word : line + " " + word;
      // A line's first word is accepted unmeasured, so a word wider than width stands alone,
      // unbroken, and no blank line precedes it.
      if (!line.empty() && textWidth(font, candidate) > width) {
        lines.push_back(line);
        line = word;
      } else {
        line = candidate;
      }
      pos = wordEnd + 1;
    }
    lines.push_back(line);
    // Text ending in '\n' goes round once more and yields a final empty line; empty text yields
    // one empty line.
    if (end >= text.size()) break;
    start = end + 1;
  }
  return lines;
}

void fillRect(Canvas& canvas, const HalfOpenRect& rect, Colour colour) {
  Pen pen(colour);
  const Pen* old = canvas.selectPen(&pen);
  for (int y = rect.top; y < rect.bottom; ++y) {
    canvas.moveTo(rect.left, y);
    canvas.lineTo(rect.right, y);
  }
  // The pen is a local, so the old one must be back before it is destroyed.
  canvas.selectPen(old);
}

void frameRect(Canvas& canvas, const HalfOpenRect& r, Colour colour) {
  fillRect(canvas, HalfOpenRect{r.left, r.top, r.right, r.top + 1}, colour);
  fillRect(canvas, HalfOpenRect{r.left, r.bottom - 1, r.right, r.bottom}, colour);
  fillRect(canvas, HalfOpenRect{r.left, r.top, r.left + 1, r.bottom}, colour);
  fillRect(canvas, HalfOpenRect{r.right - 1, r.top, r.right, r.bottom}, colour);
}
