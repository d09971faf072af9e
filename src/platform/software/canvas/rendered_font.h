// The software backend's font: a cell height, the metrics that place a line's
// baseline and underline, and a glyph source that hands over each glyph's
// antialiased coverage. Every glyph is asked for once and kept as blend
// weights, so that text drawn every frame costs only the blending. Glyphs are
// looked up by the 1252 code page byte the game's text is made of.
//
// Two sources exist, and the layout and blending never know which one a font
// has: FreeType rendering an installed face (software_font.cpp), and tables
// baked at build time from that same rendering (baked_font.cpp), for builds
// where FreeType is not available.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/canvas.h"

// One glyph as a source hands it over.
struct GlyphCoverage {
  int left = 0;   // from the pen position to the bitmap's left column
  int top = 0;    // from the baseline up to the bitmap's top row
  int width = 0;  // bitmap size in pixels
  int height = 0;
  int advance = 0;  // pen movement in whole pixels
  // width * height coverage values 0..255, rows top-down.
  std::vector<std::uint8_t> coverage;
};

class GlyphSource {
 public:
  virtual ~GlyphSource() = default;
  // The glyph of one 1252 byte from 0x20 up, other than 0x7F: control
  // characters never reach a source.
  virtual GlyphCoverage render(unsigned char byte) const = 0;
};

// Where a line's pixels go relative to its top.
struct FontMetrics {
  // Pixels from the top of a line to its baseline; the rest of the cell lies
  // below the baseline.
  int ascent = 0;
  // The underline of mnemonic characters: rows below the baseline, thickness.
  int underlineOffset = 1;
  int underlineThickness = 1;
};

struct RenderedGlyph {
  int left = 0;  // as in GlyphCoverage
  int top = 0;
  int width = 0;
  int height = 0;
  int advance = 0;
  // width * height, rows top-down: the blend weights (pixel_blend::laneWeights)
  // of each pixel's coverage, made once with the glyph so that drawing it only
  // multiplies.
  std::vector<std::uint32_t> weights;
};

class RenderedFont : public Font {
 public:
  // A font with no source: it draws nothing and keeps the cell height it was
  // asked for.
  explicit RenderedFont(int cellHeight);
  RenderedFont(int cellHeight, const FontMetrics& metrics, std::unique_ptr<GlyphSource> source);
  ~RenderedFont() override;
  RenderedFont(const RenderedFont&) = delete;
  RenderedFont& operator=(const RenderedFont&) = delete;

  int cellHeight() const override { return cellHeight_; }
  bool hasFace() const { return source_ != nullptr; }
  int ascent() const { return metrics_.ascent; }
  int underlineOffset() const { return metrics_.underlineOffset; }
  int underlineThickness() const { return metrics_.underlineThickness; }
  const FontMetrics& metrics() const { return metrics_; }

  // The glyph for one 1252 byte, asked of the source on first use. Control
  // characters take no room.
  const RenderedGlyph& glyph(unsigned char byte) const;

 private:
  std::unique_ptr<GlyphSource> source_;
  int cellHeight_ = 0;
  FontMetrics metrics_;
  mutable std::array<bool, 256> rendered_{};
  mutable std::array<RenderedGlyph, 256> glyphs_{};
};

// The Unicode code point of a byte of the 1252 code page (0x80..0x9F through
// its table, unassigned bytes there giving 0; every other byte is Latin-1).
char32_t unicodeOfCp1252(unsigned char byte);
