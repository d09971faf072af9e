// The font the software canvas draws with, whichever source its glyphs come
// from: the glyph cache and the code page, shared by both sources.
#include "platform/software/canvas/rendered_font.h"

#include <utility>

#include "platform/software/canvas/pixel_blend.h"

namespace {

constexpr char32_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98-9F
};

}  // namespace

char32_t unicodeOfCp1252(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kCp1252High[byte - 0x80];
  return byte;
}

RenderedFont::RenderedFont(int cellHeight) : cellHeight_(cellHeight > 0 ? cellHeight : 0) {
  metrics_.ascent = cellHeight_ * 4 / 5;
}

RenderedFont::RenderedFont(int cellHeight, const FontMetrics& metrics,
                           std::unique_ptr<GlyphSource> source)
    : source_(std::move(source)), cellHeight_(cellHeight > 0 ? cellHeight : 0), metrics_(metrics) {}

RenderedFont::~RenderedFont() = default;

const RenderedGlyph& RenderedFont::glyph(unsigned char byte) const {
  RenderedGlyph& g = glyphs_[byte];
  if (rendered_[byte]) return g;
  rendered_[byte] = true;
  if (!source_ || byte < 0x20 || byte == 0x7F) return g;
  GlyphCoverage c = source_->render(byte);
  g.left = c.left;
  g.top = c.top;
  g.advance = c.advance;
  // A source that hands over fewer values than its size says gives no bitmap
  // rather than a read past its end.
  const std::size_t area = static_cast<std::size_t>(c.width > 0 ? c.width : 0) *
                           static_cast<std::size_t>(c.height > 0 ? c.height : 0);
  if (area == 0 || c.coverage.size() != area) return g;
  g.width = c.width;
  g.height = c.height;
  g.weights.resize(area);
  for (std::size_t i = 0; i < area; ++i) g.weights[i] = pixel_blend::laneWeights(c.coverage[i]);
  return g;
}
