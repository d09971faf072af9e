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

// Red and blue share one multiply in lanes 16 bits apart, green takes another;
// no lane overflows into the next, since each sum stays below 2^16. The top
// byte of either pixel is ignored and comes out zero.
constexpr std::uint32_t blend(std::uint32_t dst, std::uint32_t src, unsigned alpha) {
  if (alpha >= 255) return src;
  const unsigned keep = 255 - alpha;
  const std::uint32_t rb = (src & 0x00FF00FFu) * alpha + (dst & 0x00FF00FFu) * keep + 0x007F007Fu;
  const std::uint32_t g = ((src >> 8) & 0xFFu) * alpha + ((dst >> 8) & 0xFFu) * keep + 0x7Fu;
  return divideLanesBy255(rb, 0x00FF00FFu) | (divideLanesBy255(g, 0x000000FFu) << 8);
}

}  // namespace pixel_blend
