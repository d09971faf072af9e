// Text on the software canvas, laid out as the desktop's DrawText does for
// the formats the game uses: lines broken at line feeds (a carriage return,
// alone or before a line feed, breaks too), each line aligned left, centred or
// right in the rectangle, lines stacked from its top one cell height apart,
// "&" marking the next character as a mnemonic (underlined; "&&" is a plain
// "&"), clipped to the rectangle, the background left as it was.
#include <algorithm>
#include <vector>

#include "platform/label_text.h"
#include "platform/software/canvas/pixel_blend.h"
#include "platform/software/canvas/rendered_font.h"
#include "platform/software/canvas/software_canvas.h"

namespace {

// One glyph's coverage blended in ink onto the pixels, within area.
void blendGlyph(std::uint32_t* pixels, int stride, const RenderedGlyph& g, long long gx,
                long long gy, const HalfOpenRect& area, std::uint32_t ink) {
  const long long x0 = std::max<long long>(gx, area.left);
  const long long x1 = std::min<long long>(gx + g.width, area.right);
  const long long y0 = std::max<long long>(gy, area.top);
  const long long y1 = std::min<long long>(gy + g.height, area.bottom);
  for (long long y = y0; y < y1; ++y) {
    const std::uint32_t* weights = &g.weights[static_cast<std::size_t>((y - gy) * g.width)];
    std::uint32_t* out = &pixels[static_cast<std::size_t>(y * stride)];
    if (x1 > x0) pixel_blend::blendRow(out + x0, weights + (x0 - gx), x1 - x0, ink);
  }
}

// The mnemonic's underline: the font's own thickness, under the character's
// whole advance, within area.
void drawUnderline(std::uint32_t* pixels, int stride, const RenderedFont& font, long long baseline,
                   long long penX, int advance, const HalfOpenRect& area, std::uint32_t ink) {
  const int thick = font.underlineThickness();
  const long long top = baseline + std::max(0, font.underlineOffset() - (thick + 1) / 2);
  const long long uy0 = std::max<long long>(top, area.top);
  const long long uy1 = std::min<long long>(top + thick, area.bottom);
  const long long ux0 = std::max<long long>(penX, area.left);
  const long long ux1 = std::min<long long>(penX + advance, area.right);
  for (long long y = uy0; y < uy1; ++y) {
    for (long long x = ux0; x < ux1; ++x) {
      pixels[static_cast<std::size_t>(y * stride + x)] = ink;
    }
  }
}

// Where a line of this width starts in rect for the format's alignment.
long long lineLeft(const HalfOpenRect& rect, long long width, unsigned format) {
  if (format & DT_CENTER)
    return rect.left + (static_cast<long long>(rect.right) - rect.left - width) / 2;
  if (format & DT_RIGHT) return rect.right - width;
  return rect.left;
}

}  // namespace

void SoftwareCanvas::drawText(const Font& font, std::string_view text, const HalfOpenRect& rect,
                              Colour colour, unsigned format) {
  const auto* rendered = dynamic_cast<const RenderedFont*>(&font);
  if (!rendered || !rendered->hasFace()) return;
  const HalfOpenRect area = intersect(rect, clip_);
  if (isEmpty(area)) return;

  const std::uint32_t ink = pixelOfColour(colour);
  const int cell = rendered->cellHeight();
  long long lineTop = rect.top;

  std::size_t pos = 0;
  while (pos <= text.size() && lineTop < area.bottom) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    const std::vector<LineChar> chars = lineChars(text.substr(pos, end - pos));

    if (lineTop + cell > area.top && !chars.empty()) {
      long long width = 0;
      for (const LineChar& c : chars) width += rendered->glyph(c.byte).advance;
      long long penX = lineLeft(rect, width, format);
      const long long baseline = lineTop + rendered->ascent();
      for (const LineChar& c : chars) {
        const RenderedGlyph& g = rendered->glyph(c.byte);
        blendGlyph(pixels_.data(), width_, g, penX + g.left, baseline - g.top, area, ink);
        if (c.underlined)
          drawUnderline(pixels_.data(), width_, *rendered, baseline, penX, g.advance, area, ink);
        penX += g.advance;
      }
    }

    if (end >= text.size()) break;
    // "\r\n" is one break.
    pos = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    lineTop += cell;
  }
}
