// The packed text blend against the per-channel rounding it stands for, over
// every alpha, ink level and pixel level.
#include <gtest/gtest.h>

#include "platform/software/pixel_blend.h"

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

TEST(PixelBlend, ARowLeavesUncoveredPixelsAsTheyAreAndBlendsTheRest) {
  constexpr std::uint32_t kInk = 0x00FF8040u;
  const std::uint8_t coverage[] = {0, 255, 1, 128, 254, 0, 77};
  std::uint32_t row[7], want[7];
  for (int i = 0; i < 7; ++i) {
    row[i] = 0xEE000000u | (0x102030u * static_cast<std::uint32_t>(i + 1));
    want[i] = coverage[i] == 0 ? row[i] : pixel_blend::blend(row[i], kInk, coverage[i]);
  }
  pixel_blend::blendRow(row, coverage, 7, kInk);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(row[i], want[i]) << "pixel " << i;
}

}  // namespace
