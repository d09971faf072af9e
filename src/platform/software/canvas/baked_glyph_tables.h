// The glyph tables baked at build time: kembrik_gen_glyphs renders the fonts
// the game and the desktop window ask for with FreeType on the build machine
// and writes them as generated source in this layout, so that builds without
// FreeType draw the same pixels.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/software/canvas/rendered_font.h"

struct BakedGlyph {
  std::int16_t left;  // as in GlyphCoverage
  std::int16_t top;
  std::uint8_t width;
  std::uint8_t height;
  std::int16_t advance;
  std::uint32_t offset;  // where its packed coverage starts in BakedGlyphSet::coverage
};

struct BakedFace {
  const char* family;  // as the font is asked for
  int cellHeight;
  FontMetrics metrics;
  const BakedGlyph* glyphs;  // 256, indexed by 1252 byte
};

struct BakedGlyphSet {
  const BakedFace* faces;
  std::size_t faceCount;
  const std::uint8_t* coverage;  // every glyph's coverage, packed (coverage_runs)
  std::size_t coverageSize;
};

// Defined by the generated source.
extern const BakedGlyphSet kBakedGlyphs;
