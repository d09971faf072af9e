// Antialiased text ink over a surface pixel: each channel becomes
// (ink * alpha + pixel * (255 - alpha) + 127) / 255, rounded down.
#pragma once

#include <cstdint>

namespace pixel_blend {

// t / 255 for every 16-bit lane of t holding at most 255 * 255 + 127: exact
// there (the identity fails only at 65535), with no division.
constexpr std::uint32_t divideLanesBy255(std::uint32_t t, std::uint32_t laneMask) {
  const std::uint32_t ones = laneMask & 0x00010001u;
  return ((t + ones + ((t >> 8) & laneMask)) >> 8) & laneMask;
}

// The formula for any alpha 0..255, exact at both ends too: alpha 0 gives the
// pixel, 255 the ink. Red and blue share one multiply in lanes 16 bits apart,
// green takes another; no lane overflows into the next, since each sum stays
// below 2^16. The top byte of either pixel is ignored and comes out zero.
constexpr std::uint32_t mix(std::uint32_t dst, std::uint32_t src, unsigned alpha) {
  const unsigned keep = 255 - alpha;
  const std::uint32_t rb = (src & 0x00FF00FFu) * alpha + (dst & 0x00FF00FFu) * keep + 0x007F007Fu;
  const std::uint32_t g = ((src >> 8) & 0xFFu) * alpha + ((dst >> 8) & 0xFFu) * keep + 0x7Fu;
  return divideLanesBy255(rb, 0x00FF00FFu) | (divideLanesBy255(g, 0x000000FFu) << 8);
}

// Ink over a pixel as text draws it: full coverage is the ink as it stands.
constexpr std::uint32_t blend(std::uint32_t dst, std::uint32_t src, unsigned alpha) {
  return alpha >= 255 ? src : mix(dst, src, alpha);
}

// A row of coverage over a row of pixels with ink that has no top byte
// (where mix at 255 is the ink itself). Pixels with no coverage are left
// exactly as they are. No branch per pixel: coverage jumps between 0, partial
// and full at random, and mispredicted jumps would cost more than the
// arithmetic.
inline void blendRow(std::uint32_t* out, const std::uint8_t* coverage, long long count,
                     std::uint32_t ink) {
  for (long long i = 0; i < count; ++i) {
    const unsigned a = coverage[i];
    const std::uint32_t old = out[i];
    const std::uint32_t keepOld = 0u - static_cast<std::uint32_t>(a == 0);
    out[i] = (mix(old, ink, a) & ~keepOld) | (old & keepOld);
  }
}

}  // namespace pixel_blend
