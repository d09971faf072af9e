// Text on the software canvas with the build's fonts (FreeType, or the glyphs
// baked from it): cell heights, alignment, line breaks, clipping and colour.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/software/canvas/rendered_font.h"
#include "platform/software/canvas/software_canvas.h"
#include "platform/software/canvas/software_font.h"

namespace {

// Draws short strings with drawText onto small in-memory canvases and judges the result by reading
// the pixels back, either as a bounding box of ink or by comparing two canvases pixel by pixel.
// The fixture's tests share two fonts, built once before the first test and deleted after the
// last, while each test makes its own canvases. Expected positions are worked out from the
// rectangle, the cell height and the ascent, not from stored pictures. The tests outside the
// fixture cover the code page mapping and fonts that have nothing to draw.
constexpr std::uint32_t kBackground = 0x00000000;

struct Box {
  // Starts inside out, so the first inked pixel sets all four sides through min and max. Any ink
  // makes right at least 1, which is why a negative right means empty.
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // right, bottom exclusive
  bool empty() const { return right < 0; }
};

// Bounding box of every pixel that differs from `background`.
Box inkBox(const SoftwareCanvas& c, std::uint32_t background = kBackground) {
  Box b;
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      // Tests that never call fill rely on a new canvas reading as kBackground here.
      if (c.pixels()[y * c.width() + x] == background) continue;
      b.left = std::min(b.left, x);
      b.top = std::min(b.top, y);
      // The + 1 keeps the far sides exclusive: a single pixel at (3, 5) gives left 3, top 5, right
      // 4, bottom 6.
      b.right = std::max(b.right, x + 1);
      b.bottom = std::max(b.bottom, y + 1);
    }
  }
  return b;
}

class Text : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // release() hands ownership to the raw static pointer, so TearDownTestSuite has to delete it.
    arial16 = createSoftwareFont("Arial", 16).release();
    verdana30 = createSoftwareFont("Verdana", 30).release();
  }
  static void TearDownTestSuite() {
    delete arial16;
    delete verdana30;
  }
  static Font* arial16;
  static Font* verdana30;
  const Colour white = rgb(255, 255, 255);
};
Font* Text::arial16 = nullptr;
Font* Text::verdana30 = nullptr;

TEST_F(Text, FontsHaveTheRequestedCellHeightAndAFace) {
  // The first entry spells out std::pair to fix the element type; the braced entries after it
  // convert to that.
  for (auto [face, height] : {std::pair{"Arial", 16}, {"Verdana", 10}, {"Verdana", 30}}) {
    auto font = createSoftwareFont(face, height);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->cellHeight(), height) << face;
    auto* rendered = dynamic_cast<RenderedFont*>(font.get());
    ASSERT_NE(rendered, nullptr);
    EXPECT_TRUE(rendered->hasFace()) << face << " found no face to fall back on";
    // With the next check this bounds the baseline: a 16-pixel cell allows an ascent of 9 to 15.
    EXPECT_GT(rendered->ascent(), height / 2);
    EXPECT_LT(rendered->ascent(), height);
  }
}

TEST_F(Text, InkSitsInsideTheCellWithTheBaselineAtTheAscent) {
  SoftwareCanvas c(200, 60);
  c.drawText(*arial16, "HgjQ|", HalfOpenRect{10, 20, 200, 60}, white, DT_LEFT);
  const Box ink = inkBox(c);
  ASSERT_FALSE(ink.empty());
  EXPECT_GE(ink.top, 20);
  // The cell covers rows 20 to 35, so the exclusive bottom may reach 36 even with the descenders
  // of "gjQ|".
  EXPECT_LE(ink.bottom, 20 + 16);
  EXPECT_GE(ink.left, 10);

  // The flat foot of "H" ends exactly on the row above the baseline.
  SoftwareCanvas h(40, 40);
  h.drawText(*arial16, "H", HalfOpenRect{0, 0, 40, 40}, white, DT_LEFT);
  const int ascent = dynamic_cast<RenderedFont&>(*arial16).ascent();
  // The rectangle starts at row 0, so the ascent is itself a canvas row and equals the exclusive
  // bottom of the ink.
  EXPECT_EQ(inkBox(h).bottom, ascent);
  EXPECT_GE(ascent - inkBox(h).top, 9);  // a capital of a 16-pixel cell is about 10 rows tall
}

TEST_F(Text, AlignmentPlacesTheLineInTheRectangle) {
  const HalfOpenRect rect{20, 0, 268, 40};
  SoftwareCanvas left(288, 40), centre(288, 40), right(288, 40);
  left.drawText(*verdana30, "PAUSED", rect, white, DT_LEFT);
  centre.drawText(*verdana30, "PAUSED", rect, white, DT_CENTER);
  right.drawText(*verdana30, "PAUSED", rect, white, DT_RIGHT);
  const Box l = inkBox(left), c = inkBox(centre), r = inkBox(right);
  ASSERT_FALSE(l.empty());
  EXPECT_GE(l.left, 20);
  // Four pixels of slack leave room for the blank margin beside a glyph; the right-aligned case
  // gets the same, 264 to 268.
  EXPECT_LE(l.left, 24);
  EXPECT_LE(r.right, 268);
  EXPECT_GE(r.right, 264);
  // The rectangle's middle is (20 + 268) / 2 = 144.
  EXPECT_NEAR((c.left + c.right) / 2.0, 144.0, 3.0);
  // The same glyphs, only moved.
  EXPECT_EQ(c.right - c.left, l.right - l.left);
  EXPECT_EQ(r.right - r.left, l.right - l.left);
}

TEST_F(Text, LineBreaksMoveDownByTheCellHeight) {
  SoftwareCanvas one(200, 80), two(200, 80), crlf(200, 80);
  one.drawText(*arial16, "Score: 0000000", HalfOpenRect{0, 0, 200, 80}, white, DT_CENTER);
  two.drawText(*arial16, "Score: 0000000\nScore: 0000000", HalfOpenRect{0, 0, 200, 80}, white,
               DT_CENTER);
  crlf.drawText(*arial16, "Score: 0000000\r\nScore: 0000000", HalfOpenRect{0, 0, 200, 80}, white,
                DT_CENTER);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 200; ++x) {
      ASSERT_EQ(two.pixel(x, y), one.pixel(x, y)) << x << "," << y;
      // The second line holds the same text, so it must repeat the first exactly, one 16-pixel
      // cell lower.
      ASSERT_EQ(two.pixel(x, y + 16), one.pixel(x, y)) << x << "," << y + 16;
    }
  }
  EXPECT_EQ(inkBox(two).bottom <= 32, true);
  // Comparing the whole canvas shows that "\r" neither draws anything nor widens the line, which
  // would shift its centring.
  EXPECT_TRUE(std::equal(two.pixels(), two.pixels() + 200 * 80, crlf.pixels()));
}

TEST_F(Text, IsClippedToTheRectangleAndTheClipRectangle) {
  const char* text = "Click mouse to start playing\nsecond line";
  constexpr std::uint32_t grey = 0x00404040;
  const HalfOpenRect full{0, 0, 288, 60};
  const HalfOpenRect narrow{100, 5, 180, 20};
  SoftwareCanvas whole(288, 60), byRect(288, 60), byClip(288, 60);
  // A background other than black also exposes black pixels written outside the clip.
  for (SoftwareCanvas* c : {&whole, &byRect, &byClip}) c->fill(grey);
  whole.drawText(*arial16, text, full, white, DT_CENTER);
  // Cut to a rectangle narrower and lower than the text, centred the same way.
  byRect.drawText(*arial16, text, HalfOpenRect{narrow.left, 0, narrow.right, narrow.bottom}, white,
                  DT_CENTER);
  byClip.setClipRect(narrow);
  byClip.drawText(*arial16, text, full, white, DT_CENTER);

  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 288; ++x) {
      const bool inside =
          x >= narrow.left && x < narrow.right && y >= narrow.top && y < narrow.bottom;
      // Clipping may only hide pixels, never move the text, so inside the clip the result must
      // match the unclipped canvas.
      const Colour want = inside ? whole.pixel(x, y) : colourOfPixel(grey);
      ASSERT_EQ(byClip.pixel(x, y), want) << x << "," << y;
      // Only the outside is checked for byRect: its rectangle is centred on x = 140 and full on
      // 144, so its glyphs need not line up with whole.
      if (x < narrow.left || x >= narrow.right || y >= narrow.bottom) {
        ASSERT_EQ(byRect.pixel(x, y), colourOfPixel(grey)) << x << "," << y;
      }
    }
  }
  // Without ink in both canvases the loop above could pass on blank output.
  EXPECT_FALSE(inkBox(byClip, grey).empty());
  EXPECT_FALSE(inkBox(byRect, grey).empty());
}

TEST_F(Text, BlendsTheColourOverTheBackground) {
  const Colour colour = rgb(200, 255, 200);
  SoftwareCanvas c(120, 30);
  c.fill(0x00102030);
  c.drawText(*arial16, "High Scores", HalfOpenRect{0, 0, 120, 30}, colour, DT_LEFT);
  int full = 0, partial = 0;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 120; ++x) {
      const Colour p = c.pixel(x, y);
      if (p == colour) {
        ++full;
      } else if (p != rgb(0x10, 0x20, 0x30)) {
        ++partial;
        // Between background and colour on every channel.
        EXPECT_GE(redOf(p), 0x10);
        EXPECT_LE(redOf(p), 200);
        // Green needs no upper check, as the text colour already has it at 255, the channel's
        // maximum.
        EXPECT_GE(greenOf(p), 0x20);
        EXPECT_GE(blueOf(p), 0x30);
        EXPECT_LE(blueOf(p), 200);
      }
    }
  }
  EXPECT_GT(full, 20);
  EXPECT_GT(partial, 20);  // antialiased edges
}

TEST_F(Text, AmpersandMarksAMnemonicAndDoubledShowsItself) {
  const HalfOpenRect rect{0, 0, 100, 20};
  SoftwareCanvas plain(100, 20), marked(100, 20), amp(100, 20), doubled(100, 20);
  plain.drawText(*arial16, "AB", rect, white, DT_LEFT);
  marked.drawText(*arial16, "A&B", rect, white, DT_LEFT);
  amp.drawText(*arial16, "A&", rect, white, DT_LEFT);
  doubled.drawText(*arial16, "A&&", rect, white, DT_LEFT);
  const int ascent = dynamic_cast<RenderedFont&>(*arial16).ascent();
  bool underline = false;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 100; ++x) {
      if (y < ascent) {
        // Above the baseline the marker must leave no trace: no extra glyph and no shift of "B".
        ASSERT_EQ(marked.pixel(x, y), plain.pixel(x, y)) << x << "," << y;
      }
      // From the baseline down, any difference from the plain text counts as the underline.
      underline |= y >= ascent && marked.pixel(x, y) != plain.pixel(x, y);
    }
  }
  EXPECT_TRUE(underline);
  EXPECT_GT(inkBox(doubled).right, inkBox(amp).right);  // "&&" draws an ampersand
}

TEST(TextCodePage, MapsTheHighControlRangeThroughItsTable) {
  EXPECT_EQ(unicodeOfCp1252(0x41), U'A');
  EXPECT_EQ(unicodeOfCp1252(0x80), U'\u20AC');
  EXPECT_EQ(unicodeOfCp1252(0x92), U'\u2019');
  EXPECT_EQ(unicodeOfCp1252(0x9F), U'\u0178');
  // 0x81 has no character in code page 1252, and the mapping reports that as 0.
  EXPECT_EQ(unicodeOfCp1252(0x81), U'\0');
  EXPECT_EQ(unicodeOfCp1252(0xE9), U'\u00E9');
}

TEST(TextWithoutFace, DrawsNothingAndDoesNotCrash) {
  RenderedFont none(16);
  EXPECT_FALSE(none.hasFace());
  EXPECT_EQ(none.cellHeight(), 16);
  SoftwareCanvas c(50, 20);
  c.drawText(none, "text", HalfOpenRect{0, 0, 50, 20}, rgb(255, 255, 255), DT_LEFT);
  // Height 0 must still yield a font object, since the next line dereferences it.
  auto zero = createSoftwareFont("Arial", 0);
  c.drawText(*zero, "text", HalfOpenRect{0, 0, 50, 20}, rgb(255, 255, 255), DT_LEFT);
  // Both draws went to the same canvas, so one check covers the font without a face and the one of
  // zero height.
  EXPECT_TRUE(inkBox(c).empty());
}

}  // namespace
