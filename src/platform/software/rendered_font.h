// The software backend's font: a FreeType face sized to a cell height, with
// every glyph rendered once (antialiased coverage) and kept, so that text
// drawn every frame costs only the blending. Glyphs are looked up by the
// 1252 code page byte the game's text is made of.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/canvas.h"

struct RenderedGlyph {
  int left = 0;   // from the pen position to the bitmap's left column
  int top = 0;    // from the baseline up to the bitmap's top row
  int width = 0;  // bitmap size in pixels
  int height = 0;
  int advance = 0;  // pen movement in whole pixels
  // width * height, rows top-down: the blend weights (pixel_blend::laneWeights)
  // of each pixel's coverage 0..255, made once with the glyph so that drawing
  // it only multiplies.
  std::vector<std::uint32_t> weights;
};

class RenderedFont : public Font {
 public:
  // Loads face `index` of the font file at `path`; on failure the font has no
  // face, draws nothing and keeps the cell height it was asked for.
  RenderedFont(const std::string& path, int index, int cellHeight);
  ~RenderedFont() override;
  RenderedFont(const RenderedFont&) = delete;
  RenderedFont& operator=(const RenderedFont&) = delete;

  int cellHeight() const override { return cellHeight_; }
  bool hasFace() const { return face_ != nullptr; }
  // Pixels from the top of a line to its baseline; cellHeight() - ascent()
  // lie below the baseline.
  int ascent() const { return ascent_; }
  // The underline of mnemonic characters: rows below the baseline, thickness.
  int underlineOffset() const { return underlineOffset_; }
  int underlineThickness() const { return underlineThickness_; }

  // The glyph for one 1252 byte, rendered on first use.
  const RenderedGlyph& glyph(unsigned char byte) const;

 private:
  struct Face;
  std::unique_ptr<Face> face_;
  int cellHeight_ = 0;
  int ascent_ = 0;
  int underlineOffset_ = 1;
  int underlineThickness_ = 1;
  mutable std::array<bool, 256> rendered_{};
  mutable std::array<RenderedGlyph, 256> glyphs_{};
};

// The Unicode code point of a byte of the 1252 code page (0x80..0x9F through
// its table, unassigned bytes there giving 0; every other byte is Latin-1).
char32_t unicodeOfCp1252(unsigned char byte);
