// The packed text blend against the per-channel rounding it stands for, over
// every alpha, ink level and pixel level.
#include <gtest/gtest.h>

#include "platform/software/canvas/pixel_blend.h"

namespace {

unsigned channelBlend(unsigned d, unsigned s, unsigned alpha) {
  return (s * alpha + d * (255 - alpha) + 127) / 255;
}

TEST(PixelBlend, EveryChannelRoundsAsTheFormulaSays) {
  for (unsigned alpha = 1; alpha < 255; ++alpha) {
    for (unsigned s = 0; s < 256; ++s) {
      for (unsigned d = 0; d < 256; ++d) {
        // Different levels in each channel, so that a carry between lanes shows.
        const unsigned dr = d, dg = 255 - d, db = d ^ 0xA5;
        const unsigned sr = s ^ 0x3C, sg = s, sb = 255 - s;
        // Top bytes set: they must be ignored.
        const std::uint32_t dst = 0xAB000000u | (dr << 16) | (dg << 8) | db;
        const std::uint32_t src = 0xCD000000u | (sr << 16) | (sg << 8) | sb;
        const std::uint32_t want = (channelBlend(dr, sr, alpha) << 16) |
                                   (channelBlend(dg, sg, alpha) << 8) | channelBlend(db, sb, alpha);
        ASSERT_EQ(pixel_blend::blend(dst, src, alpha), want)
            << "alpha " << alpha << " ink " << s << " pixel " << d;
      }
    }
  }
}

TEST(PixelBlend, FullCoverageIsTheInkItself) {
  EXPECT_EQ(pixel_blend::blend(0x00123456u, 0x00FF8040u, 255), 0x00FF8040u);
}

// Pixel and ink with a different level in each channel, so that a carry
// between lanes shows; the pixel's top byte is set, the ink's is not.
std::uint32_t pixelOfLevel(unsigned d) {
  return 0xAB000000u | (d << 16) | ((255 - d) << 8) | (d ^ 0xA5);
}
std::uint32_t inkOfLevel(unsigned s) {
  return ((s ^ 0x3C) << 16) | (s << 8) | (255 - s);
}

TEST(PixelBlend, RowsMatchTheFormulaForEveryCoverageAndLevel) {
  std::uint8_t coverage[257];
  std::uint32_t weights[257];
  for (int i = 0; i < 257; ++i) {
    coverage[i] = static_cast<std::uint8_t>((i * 97) % 256);
    weights[i] = pixel_blend::laneWeights(coverage[i]);
  }
  std::uint32_t row[257];
  for (unsigned s = 0; s < 256; ++s) {
    const std::uint32_t ink = inkOfLevel(s);
    for (unsigned d = 0; d < 256; ++d) {
      // An odd length, so that the last pixel takes the single-pixel way.
      for (std::uint32_t& p : row) p = pixelOfLevel(d);
      pixel_blend::blendRow(row, weights, 257, ink);
      for (int i = 0; i < 257; ++i) {
        const unsigned a = coverage[i];
        const std::uint32_t old = pixelOfLevel(d);
        const std::uint32_t want =
            a == 0 ? old
                   : (channelBlend((old >> 16) & 0xFF, (ink >> 16) & 0xFF, a) << 16) |
                         (channelBlend((old >> 8) & 0xFF, (ink >> 8) & 0xFF, a) << 8) |
                         channelBlend(old & 0xFF, ink & 0xFF, a);
        ASSERT_EQ(row[i], want) << "coverage " << a << " ink " << s << " pixel " << d;
      }
    }
  }
}

}  // namespace
