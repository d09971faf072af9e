// Clipping, opaque and black-keyed image blits, rectangle copies and the
// .bmp writer of the software canvas.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/software/canvas/bmp_writer.h"
#include "platform/software/canvas/software_canvas.h"
#include "unit/support/temp_folder.h"

namespace {

// The red byte 0x10 differs from the 0x80 in every numbered() pixel, so a surviving background
// pixel can never pass for a drawn one.
constexpr std::uint32_t kBackground = 0x00102030;

// A picture whose every pixel is distinct: 0x00YYXX plus a marker.
std::vector<std::uint32_t> numbered(int w, int h) {
  // Rows follow each other without padding, so pixel (x, y) sits at y * w + x. Expected values
  // throughout the canvas tests use this index.
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w * h));
  for (int y = 0; y < h; ++y) {
    // In a picture 6 wide, (2, 1) gets 0x00800102 at index 8. The marker keeps pixel (0, 0) from
    // being black, which drawTransparent would skip. Values stay distinct only while both sides
    // are at most 256.
    for (int x = 0; x < w; ++x) px[y * w + x] = 0x00800000u | (y << 8) | x;
  }
  return px;
}

// Reads the stored pixel, 0x00RRGGBB, without a bounds check, so callers must stay on the surface.
// pixel() differs on both counts: it gives a colour reference, and 0 outside.
std::uint32_t at(const SoftwareCanvas& c, int x, int y) {
  return c.pixels()[y * c.width() + x];
}

TEST(Clip, SetClipRectIsLimitedToTheSurfaceAndResetRestoresIt) {
  SoftwareCanvas c(40, 30);
  EXPECT_EQ(c.clip(), (HalfOpenRect{0, 0, 40, 30}));
  // Each edge is limited on its own: -5 to 100 becomes 0 to 40, while 10 to 20 already fits the
  // height of 30.
  c.setClipRect(HalfOpenRect{-5, 10, 100, 20});
  EXPECT_EQ(c.clip(), (HalfOpenRect{0, 10, 40, 20}));
  // This rectangle misses the surface altogether. Only the empty area is checked, since where an
  // empty clip lies makes no difference to drawing.
  c.setClipRect(HalfOpenRect{50, 50, 60, 60});
  EXPECT_EQ(c.clip().width() * c.clip().height(), 0);
  c.resetClip();
  EXPECT_EQ(c.clip(), (HalfOpenRect{0, 0, 40, 30}));
}

TEST(DrawImage, SameSizeCopiesTheSourceRectangle) {
  auto px = numbered(6, 5);
  ImageView img{px.data(), 6, 5};
  SoftwareCanvas c(20, 20);
  c.fill(kBackground);
  // Both rectangles are 3 by 2, so nothing is stretched. Destination (10, 12) takes source (2, 1),
  // and the last pixel, (12, 13), takes source (4, 2).
  c.drawImage(img, HalfOpenRect{10, 12, 13, 14}, HalfOpenRect{2, 1, 5, 3});
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      const bool inside = x >= 10 && x < 13 && y >= 12 && y < 14;
      const std::uint32_t want = inside ? px[(y - 12 + 1) * 6 + (x - 10 + 2)] : kBackground;
      // An assertion that stops at the first wrong pixel keeps one misplaced copy from reporting
      // hundreds of failures.
      ASSERT_EQ(at(c, x, y), want) << x << "," << y;
    }
  }
}

TEST(DrawImage, SourceBeyondThePictureLeavesThoseDestinationPixels) {
  auto px = numbered(4, 4);
  ImageView img{px.data(), 4, 4};
  SoftwareCanvas c(10, 10);
  c.fill(kBackground);
  // Destination (x, y) takes source (x + 2, y - 1). Row 0 would need row -1, and columns 2 and 3
  // would need columns 4 and 5, so only columns 0 and 1 of rows 1 to 3 are drawn.
  c.drawImage(img, HalfOpenRect{0, 0, 4, 4}, HalfOpenRect{2, -1, 6, 3});
  EXPECT_EQ(at(c, 0, 0), kBackground);  // source row -1
  EXPECT_EQ(at(c, 0, 1), px[0 * 4 + 2]);
  EXPECT_EQ(at(c, 1, 3), px[2 * 4 + 3]);
  EXPECT_EQ(at(c, 2, 1), kBackground);  // source column 4
}

TEST(DrawImage, StretchesByNearestPixel) {
  const std::vector<std::uint32_t> px = {1, 2, 3, 4};  // 2 x 2
  ImageView img{px.data(), 2, 2};
  SoftwareCanvas c(6, 6);
  c.fill(kBackground);
  // Two source pixels spread over four in each direction, so each fills a 2 by 2 block:
  // destination columns 1 and 2 show source column 0, columns 3 and 4 show column 1.
  c.drawImage(img, HalfOpenRect{1, 1, 5, 5}, HalfOpenRect{0, 0, 2, 2});
  const std::uint32_t want[4][4] = {{1, 1, 2, 2}, {1, 1, 2, 2}, {3, 3, 4, 4}, {3, 3, 4, 4}};
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(at(c, x + 1, y + 1), want[y][x]) << x << "," << y;
  }
  // The destination runs from 1 up to but not including 5, so both of these corners lie just
  // outside it.
  EXPECT_EQ(at(c, 0, 0), kBackground);
  EXPECT_EQ(at(c, 5, 5), kBackground);
}

TEST(DrawImage, NegativeSourceWidthMirrors) {
  // Left half red, right half blue: mirrored, blue comes first.
  constexpr int w = 6, h = 3;
  std::vector<std::uint32_t> px(w * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) px[y * w + x] = x < w / 2 ? 0x00FF0000u : 0x000000FFu;
  }
  // Without this mark all rows would be the same, and a picture also flipped top to bottom would
  // still pass.
  px[0] = 0x0000FF00;  // one marked corner
  ImageView img{px.data(), w, h};
  SoftwareCanvas c(w, h);
  // The source starts at column 5 and runs down to -1, which is left out, giving a width of -6.
  // Column 0 is therefore still included.
  c.drawImage(img, HalfOpenRect{0, 0, w, h}, HalfOpenRect{w - 1, 0, -1, h});
  // Row 1 is used because the marked corner lies in row 0.
  EXPECT_EQ(c.pixel(0, 1), rgb(0, 0, 255));
  EXPECT_EQ(c.pixel(w - 1, 1), rgb(255, 0, 0));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) EXPECT_EQ(at(c, x, y), px[y * w + (w - 1 - x)]) << x << "," << y;
  }

  // Mirrored and stretched at once.
  const std::vector<std::uint32_t> two = {7, 9};
  SoftwareCanvas s(4, 1);
  // Source width -2 over four pixels: column 1 (value 9) covers the first two, column 0 (value 7)
  // the last two.
  s.drawImage(ImageView{two.data(), 2, 1}, HalfOpenRect{0, 0, 4, 1}, HalfOpenRect{1, 0, -1, 1});
  EXPECT_EQ(at(s, 0, 0), 9u);
  EXPECT_EQ(at(s, 1, 0), 9u);
  EXPECT_EQ(at(s, 2, 0), 7u);
  EXPECT_EQ(at(s, 3, 0), 7u);
}

// One source pixel stretched over a rectangle, whichever way either runs:
// the clipped destination shows that pixel, nothing else changes, and a
// source pixel off the picture draws nothing.
TEST(DrawImage, OnePixelSourceFillsTheClippedDestination) {
  const auto px = numbered(3, 2);
  const ImageView img{px.data(), 3, 2};
  struct Case {
    HalfOpenRect dest, src;
    bool drawn;
  };
  const Case cases[] = {
      {{2, 3, 9, 7}, {1, 1, 2, 2}, true},
      {{9, 7, 2, 3}, {2, 0, 3, 1}, true},    // destination mirrored both ways
      {{-4, 1, 20, 5}, {1, 0, 0, 1}, true},  // source mirrored, reaching past the clip
      {{2, 3, 9, 7}, {3, 0, 4, 1}, false},   // column 3 is off the picture
      {{2, 3, 9, 7}, {0, -1, 1, 0}, false},  // row -1 too
  };
  for (const Case& k : cases) {
    // A new canvas for each case keeps pixels drawn by one from hiding a miss in the next.
    SoftwareCanvas c(12, 10);
    c.fill(kBackground);
    const HalfOpenRect clip{1, 2, 10, 6};
    c.setClipRect(clip);
    c.drawImage(img, k.dest, k.src);
    // The destination may run backwards, so its edges are put in order before it is cut to the
    // clip: {9, 7, 2, 3} becomes {2, 3, 9, 7}, and the clip then leaves {2, 3, 9, 6}.
    const HalfOpenRect d{std::min(k.dest.left, k.dest.right), std::min(k.dest.top, k.dest.bottom),
                         std::max(k.dest.left, k.dest.right), std::max(k.dest.top, k.dest.bottom)};
    const HalfOpenRect shown = intersect(d, clip);
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 12; ++x) {
        const bool in =
            k.drawn && x >= shown.left && x < shown.right && y >= shown.top && y < shown.bottom;
        // For a source one pixel wide, left and top name that pixel even when it is mirrored: {1,
        // 0, 0, 1} means column 1 of row 0. The picture is read only when "in" holds, so the case
        // with row -1 never forms its index of -3.
        const std::uint32_t want = in ? px[k.src.top * 3 + k.src.left] : kBackground;
        ASSERT_EQ(at(c, x, y), want) << x << "," << y;
      }
    }
  }
}

TEST(DrawImage, HonoursTheClipRectangle) {
  auto px = numbered(8, 8);
  ImageView img{px.data(), 8, 8};
  // The same clip is tried with a copy at equal size and with one stretched from 8 to 16.
  for (bool stretched : {false, true}) {
    SoftwareCanvas c(16, 16);
    c.fill(kBackground);
    c.setClipRect(HalfOpenRect{3, 4, 6, 7});
    c.drawImage(img, HalfOpenRect{0, 0, stretched ? 16 : 8, stretched ? 16 : 8},
                HalfOpenRect{0, 0, 8, 8});
    int drawn = 0;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const bool inClip = x >= 3 && x < 6 && y >= 4 && y < 7;
        if (!inClip) {
          ASSERT_EQ(at(c, x, y), kBackground) << x << "," << y;
        }
        // No numbered() pixel equals the background, so every pixel drawn inside the clip counts,
        // and the 3 by 3 clip must give exactly 9. This catches a clip that cuts away too much.
        drawn += inClip && at(c, x, y) != kBackground;
      }
    }
    EXPECT_EQ(drawn, 9);
  }
}

TEST(DrawTransparent, OnlyPureBlackIsTransparent) {
  // The near-black values each have a single low bit set in one channel, so a key test that
  // ignores a channel or allows a tolerance would drop them.
  const std::vector<std::uint32_t> px = {0x000000, 0x000001, 0xFFFFFF, 0x000000,
                                         0x010000, 0x000000, 0x000100, 0x123456};
  ImageView img{px.data(), 4, 2};
  SoftwareCanvas c(8, 8);
  c.fill(kBackground);
  c.drawTransparent(img, 2, 3);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) {
      const std::uint32_t p = px[y * 4 + x];
      EXPECT_EQ(at(c, x + 2, y + 3), p == 0 ? kBackground : p) << x << "," << y;
    }
  }
  // The picture covers columns 2 to 5, so these are its neighbours to the left and right.
  EXPECT_EQ(at(c, 1, 3), kBackground);
  EXPECT_EQ(at(c, 6, 3), kBackground);
}

TEST(DrawTransparent, ClipsToClipRectAndSurface) {
  auto px = numbered(5, 5);
  ImageView img{px.data(), 5, 5};
  SoftwareCanvas c(6, 6);
  c.fill(kBackground);
  // Columns 0 to 2 show source columns 2 to 4, and rows 3 to 5 show source rows 0 to 2.
  c.drawTransparent(img, -2, 3);  // hangs off the left and bottom edges
  EXPECT_EQ(at(c, 0, 3), px[0 * 5 + 2]);
  EXPECT_EQ(at(c, 2, 5), px[2 * 5 + 4]);
  EXPECT_EQ(at(c, 3, 3), kBackground);
  c.setClipRect(HalfOpenRect{0, 0, 6, 2});
  // The first picture began at row 3, so row 2 is still background and shows whether the clip
  // ending at row 2 held.
  c.drawTransparent(img, 0, 0);
  EXPECT_EQ(at(c, 1, 1), px[1 * 5 + 1]);
  EXPECT_EQ(at(c, 1, 2), kBackground);
}

TEST(CopyRect, IgnoresTheSourceClipAndStaysInsideBothSurfaces) {
  SoftwareCanvas from(10, 10);
  auto px = numbered(10, 10);
  std::copy(px.begin(), px.end(), from.pixels());
  // If copyRect honoured this clip, nothing would be copied, because its single pixel lies in row
  // 0 and the copy starts at row 2.
  from.setClipRect(HalfOpenRect{0, 0, 1, 1});
  SoftwareCanvas to(6, 8);
  to.fill(kBackground);
  // Pixels keep their coordinates from one surface to the other. Columns -3 to 20 are cut to the
  // target's 0 to 6.
  from.copyRect(to, HalfOpenRect{-3, 2, 20, 5});
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 6; ++x) {
      const std::uint32_t want = (y >= 2 && y < 5) ? px[y * 10 + x] : kBackground;
      ASSERT_EQ(at(to, x, y), want) << x << "," << y;
    }
  }
}

TEST(Pixel, ReadsAsColourReferenceAndZeroOutside) {
  SoftwareCanvas c(2, 2);
  c.fill(0x00112233);
  EXPECT_EQ(c.pixel(1, 1), rgb(0x11, 0x22, 0x33));
  EXPECT_EQ(c.pixel(-1, 0), 0u);
  EXPECT_EQ(c.pixel(2, 0), 0u);
  EXPECT_EQ(c.pixel(0, 2), 0u);
}

std::uint32_t le32(const std::vector<unsigned char>& b, std::size_t at) {
  // The top byte is made unsigned before its shift, as a byte of 0x80 or more would otherwise
  // reach the sign bit of int. The caller must make sure that four bytes follow.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
         (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

TEST(WriteBmp24, WritesABottomUpFileWithPaddedRows) {
  const int w = 3, h = 2;  // 9 bytes a row, padded to 12
  const std::vector<std::uint32_t> px = {0x00010203, 0x00040506, 0x00070809,
                                         0x00A0B0C0, 0x00D0E0F0, 0x00FFFFFF};
  const test_support::TempFolder folder("kembrik-bmp24-");
  const std::string path = folder.file("written.bmp");
  ASSERT_TRUE(writeBmp24(path, px.data(), w, h));
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
  // 14 bytes of file header, 40 of picture header and two rows of 12. The assertion also guards
  // the fixed offsets read below.
  ASSERT_EQ(b.size(), 54u + 24u);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(le32(b, 2), 78u);
  EXPECT_EQ(le32(b, 10), 54u);
  EXPECT_EQ(le32(b, 14), 40u);
  EXPECT_EQ(le32(b, 18), 3u);
  // In this format a positive height means that the rows are stored bottom first.
  EXPECT_EQ(le32(b, 22), 2u);
  EXPECT_EQ(b[26] | (b[27] << 8), 1);
  EXPECT_EQ(b[28] | (b[29] << 8), 24);
  EXPECT_EQ(le32(b, 30), 0u);  // uncompressed
  // First stored row is the picture's bottom row, blue-green-red.
  const std::vector<unsigned char> rows = {0xC0, 0xB0, 0xA0, 0xF0, 0xE0, 0xD0, 0xFF, 0xFF,
                                           0xFF, 0,    0,    0,    0x03, 0x02, 0x01, 0x06,
                                           0x05, 0x04, 0x09, 0x08, 0x07, 0,    0,    0};
  EXPECT_EQ(std::vector<unsigned char>(b.begin() + 54, b.end()), rows);
}

TEST(WriteBmp24, ReportsAnUnwritablePath) {
  const std::vector<std::uint32_t> px(4, 0);
  // The folder does not exist, so the file cannot be opened, and the writer must say so through
  // its result.
  EXPECT_FALSE(writeBmp24("/nonexistent-dir/x/y.bmp", px.data(), 2, 2));
}

}  // namespace

// A rectangle read at once is what reading its pixels one by one gives: the
// colour without the top byte, and 0 off the surface.
TEST(ReadPixels, MatchesPixelByPixelInsideAndOffTheSurface) {
  SoftwareCanvas c(12, 9);
  std::vector<std::uint32_t> px = numbered(12, 9);
  // Index 40 is pixel (4, 3), which lies inside the first two rectangles below.
  px[3 * 12 + 4] |= 0xFF000000u;  // a stray top byte
  c.drawImage(ImageView{px.data(), 12, 9}, HalfOpenRect{0, 0, 12, 9}, HalfOpenRect{0, 0, 12, 9});
  const HalfOpenRect cases[] = {{0, 0, 12, 9},  {2, 1, 7, 5},     {-3, -2, 4, 3},
                                {8, 6, 15, 12}, {20, 20, 23, 22}, {-5, 4, 17, 5}};
  for (const HalfOpenRect& r : cases) {
    SCOPED_TRACE(testing::Message() << r.left << "," << r.top << "," << r.right << "," << r.bottom);
    const std::size_t n = static_cast<std::size_t>(r.width() * r.height());
    // Both buffers start with the same filler, so a pixel that only one of the two reads writes
    // shows up as a difference.
    std::vector<std::uint32_t> fast(n, 0xDEADBEEFu), slow(n, 0xDEADBEEFu);
    c.readPixels(r, fast.data());
    // The qualified name bypasses the override and runs the base class's version on the same
    // canvas.
    c.Canvas::readPixels(r, slow.data());
    EXPECT_EQ(fast, slow);
  }
}
