// The glyph tables baked at build time against the FreeType fonts they were
// made from: every glyph of every baked font, and whole texts laid out, must
// come out pixel for pixel the same, since the builds without FreeType draw
// from the tables alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/software/canvas/baked_glyph_tables.h"
#include "platform/software/canvas/coverage_runs.h"
#include "platform/software/canvas/rendered_font.h"
#include "platform/software/canvas/software_canvas.h"
#include "platform/software/canvas/software_font.h"

namespace {

constexpr std::uint32_t kGrey = 0x00304050;
const Colour kInk = rgb(250, 240, 100);

struct FontPair {
  std::unique_ptr<Font> freeType;
  std::unique_ptr<Font> baked;
};

FontPair bothWays(const char* family, int height) {
  return {createFreeTypeFont(family, height), createBakedFont(family, height)};
}

const RenderedFont& rendered(const std::unique_ptr<Font>& font) {
  return dynamic_cast<const RenderedFont&>(*font);
}

// "" when the two canvases hold the same pixels, else where they first differ.
std::string firstDifference(const SoftwareCanvas& a, const SoftwareCanvas& b) {
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const std::uint32_t pa = a.pixels()[y * a.width() + x];
      const std::uint32_t pb = b.pixels()[y * b.width() + x];
      if (pa != pb) {
        return "pixel " + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(pa) +
               " vs " + std::to_string(pb);
      }
    }
  }
  return "";
}

bool hasInk(const SoftwareCanvas& c) {
  for (int i = 0; i < c.width() * c.height(); ++i) {
    if (c.pixels()[i] != kGrey) return true;
  }
  return false;
}

struct Drawing {
  std::string text;
  HalfOpenRect rect;
  unsigned format;
  HalfOpenRect clip;  // an empty one: no clip rectangle
};

// The drawing done once with each font of the pair, on canvases alike.
std::pair<SoftwareCanvas, SoftwareCanvas> drawBothWays(const FontPair& fonts, const Drawing& d,
                                                       int width, int height) {
  std::pair<SoftwareCanvas, SoftwareCanvas> out{SoftwareCanvas(width, height),
                                                SoftwareCanvas(width, height)};
  const Font* font[2] = {fonts.freeType.get(), fonts.baked.get()};
  SoftwareCanvas* canvas[2] = {&out.first, &out.second};
  for (int i = 0; i < 2; ++i) {
    canvas[i]->fill(kGrey);
    if (!isEmpty(d.clip)) canvas[i]->setClipRect(d.clip);
    canvas[i]->drawText(*font[i], d.text, d.rect, kInk, d.format);
  }
  return out;
}

TEST(BakedFont, TheFontsTheGameAndTheWindowAskForAreBaked) {
  // The shell's three fonts and the desktop menu bar's (shared by the About box).
  for (auto [family, height] :
       {std::pair{"Arial", 16}, {"Verdana", 10}, {"Verdana", 30}, {"Arial", 15}, {"verdana", 30}}) {
    const auto font = createBakedFont(family, height);
    EXPECT_TRUE(rendered(font).hasFace()) << family << " " << height;
    EXPECT_EQ(font->cellHeight(), height);
  }
}

TEST(BakedFont, EveryGlyphMatchesFreeTypeInMetricsAndPixels) {
  ASSERT_GT(kBakedGlyphs.faceCount, 0u);
  for (const BakedFace& face : std::span(kBakedGlyphs.faces, kBakedGlyphs.faceCount)) {
    SCOPED_TRACE(std::string(face.family) + " " + std::to_string(face.cellHeight));
    const FontPair fonts = bothWays(face.family, face.cellHeight);
    const RenderedFont& ft = rendered(fonts.freeType);
    const RenderedFont& baked = rendered(fonts.baked);
    ASSERT_TRUE(ft.hasFace());
    ASSERT_TRUE(baked.hasFace());
    EXPECT_EQ(baked.cellHeight(), ft.cellHeight());
    EXPECT_EQ(baked.ascent(), ft.ascent());
    EXPECT_EQ(baked.underlineOffset(), ft.underlineOffset());
    EXPECT_EQ(baked.underlineThickness(), ft.underlineThickness());

    const int cell = face.cellHeight;
    int drawn = 0;
    for (int byte = 0; byte < 256; ++byte) {
      SCOPED_TRACE("byte " + std::to_string(byte));
      const RenderedGlyph& a = ft.glyph(static_cast<unsigned char>(byte));
      const RenderedGlyph& b = baked.glyph(static_cast<unsigned char>(byte));
      EXPECT_EQ(b.advance, a.advance);
      EXPECT_EQ(b.left, a.left);
      EXPECT_EQ(b.top, a.top);
      ASSERT_EQ(b.width, a.width);
      ASSERT_EQ(b.height, a.height);
      EXPECT_EQ(b.weights, a.weights);
      // Drawn between two bars, so that its advance shows in the second one's place.
      const std::string text = std::string("|") + static_cast<char>(byte) + "|";
      const auto [withFreeType, withBaked] =
          drawBothWays(fonts, {text, HalfOpenRect{cell, cell / 2, 5 * cell, 3 * cell}, DT_LEFT, {}},
                       5 * cell, 3 * cell);
      ASSERT_EQ(firstDifference(withFreeType, withBaked), "");
      drawn += !a.weights.empty();
    }
    EXPECT_GT(drawn, 180);  // the letters, digits and signs of the code page
  }
}

TEST(BakedFont, TextsLaidOutMatchFreeType) {
  const std::string line = "Score: 1234560  \xC9t\xE9 \x80 \x93quoted\x94 &Options A&&B";
  const std::vector<Drawing> drawings = {
      {line, {0, 0, 288, 60}, DT_LEFT, {}},
      {line, {0, 0, 288, 60}, DT_CENTER, {}},
      {line, {0, 0, 288, 60}, DT_RIGHT, {}},
      {"PAUSED\nGAME OVER\r\nClick mouse to start playing\n\nlast",
       {10, 5, 278, 200},
       DT_CENTER,
       {}},
      // Cut by its own rectangle, by a clip rectangle, and off the canvas's edges.
      {"Click mouse to start playing\nsecond line", {100, 3, 180, 20}, DT_CENTER, {}},
      {"Click mouse to start playing\nsecond line", {0, 0, 288, 60}, DT_CENTER, {90, 7, 200, 25}},
      {"NUKE FRAG SHOTGUN\nX FRAG", {-30, -9, 250, 40}, DT_LEFT, {}},
      {"NUKE FRAG SHOTGUN\nX FRAG", {60, 20, 320, 90}, DT_RIGHT, {}},
  };
  for (auto [family, height] :
       {std::pair{"Arial", 16}, {"Verdana", 10}, {"Verdana", 30}, {"Arial", 15}}) {
    const FontPair fonts = bothWays(family, height);
    for (std::size_t i = 0; i < drawings.size(); ++i) {
      SCOPED_TRACE(std::string(family) + " " + std::to_string(height) + ", drawing " +
                   std::to_string(i));
      const auto [withFreeType, withBaked] = drawBothWays(fonts, drawings[i], 288, 120);
      EXPECT_TRUE(hasInk(withFreeType));
      EXPECT_EQ(firstDifference(withFreeType, withBaked), "");
    }
  }
}

TEST(BakedFont, AFontNotBakedHasNoFaceWhereFreeTypeFallsBack) {
  // fontconfig finds the closest installed sans for any family; the tables
  // hold only the fonts that were baked.
  for (auto [family, height] : {std::pair{"No Such Family Anywhere", 16}, {"Arial", 17}}) {
    SCOPED_TRACE(std::string(family) + " " + std::to_string(height));
    const FontPair fonts = bothWays(family, height);
    EXPECT_TRUE(rendered(fonts.freeType).hasFace());
    EXPECT_FALSE(rendered(fonts.baked).hasFace());
    EXPECT_EQ(fonts.baked->cellHeight(), height);
    const auto [withFreeType, withBaked] =
        drawBothWays(fonts, {"text", {0, 0, 100, 40}, DT_LEFT, {}}, 100, 40);
    EXPECT_TRUE(hasInk(withFreeType));
    EXPECT_FALSE(hasInk(withBaked));
  }
}

std::vector<std::uint8_t> runOf(std::uint8_t value, std::size_t count) {
  return std::vector<std::uint8_t>(count, value);
}

std::vector<std::uint8_t> joined(std::initializer_list<std::vector<std::uint8_t>> parts) {
  std::vector<std::uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(CoverageRuns, UnpackGivesBackWhatWasPacked) {
  const std::vector<std::vector<std::uint8_t>> cases = {
      {},
      {0},
      {255},
      {7, 128, 254, 1},
      runOf(0, 256),
      runOf(0, 257),
      runOf(255, 600),
      joined({runOf(0, 3), {255, 255, 17, 0}, runOf(255, 300), {1}}),
      joined({{254}, runOf(0, 512), {0, 255, 0}}),
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    const std::vector<std::uint8_t> packed = coverage_runs::pack(cases[i]);
    std::vector<std::uint8_t> back(cases[i].size(), 99);
    EXPECT_TRUE(coverage_runs::unpack(packed, back));
    EXPECT_EQ(back, cases[i]);
  }
  // Long runs are what the packing is for.
  EXPECT_EQ(coverage_runs::pack(runOf(0, 256)).size(), 2u);
}

TEST(CoverageRuns, DamagedInputFailsWithNothingUnpacked) {
  const std::vector<std::uint8_t> coverage = joined({{40, 200}, runOf(255, 10), {3}});
  const std::vector<std::uint8_t> packed = coverage_runs::pack(coverage);
  const std::vector<std::uint8_t> zeros(coverage.size(), 0);
  std::vector<std::uint8_t> out(coverage.size(), 99);
  // Cut short anywhere, even inside a run's count.
  for (std::size_t keep = 0; keep < packed.size(); ++keep) {
    SCOPED_TRACE("kept " + std::to_string(keep));
    EXPECT_FALSE(coverage_runs::unpack(std::span(packed).first(keep), out));
    EXPECT_EQ(out, zeros);
  }
  // A run longer than the glyph.
  std::vector<std::uint8_t> small(5, 99);
  EXPECT_FALSE(coverage_runs::unpack(coverage_runs::pack(runOf(0, 9)), small));
  EXPECT_EQ(small, std::vector<std::uint8_t>(5, 0));
  // Bytes after the glyph's own belong to the next one.
  std::vector<std::uint8_t> withMore = packed;
  withMore.insert(withMore.end(), {9, 9, 9});
  EXPECT_TRUE(coverage_runs::unpack(withMore, out));
  EXPECT_EQ(out, coverage);
}

}  // namespace
