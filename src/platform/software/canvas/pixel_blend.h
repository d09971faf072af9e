// Antialiased text ink over a surface pixel: each channel becomes
// (ink * alpha + pixel * (255 - alpha) + 127) / 255, rounded down.
#pragma once

#include <cstdint>
#include <cstring>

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

// Two pixels as eight 16-bit channel lanes, through the compiler's vector
// extension: (ink * a + pixel * (255 - a) + 127) / 255 then costs a handful of
// instructions for all eight lanes, where HUD texts and power-up labels blend
// thousands of pixels a frame.
using Lanes8 = std::uint16_t __attribute__((vector_size(16)));
using Bytes8 = std::uint8_t __attribute__((vector_size(8)));

// The weights of one pixel's four bytes: the coverage for the three colours,
// and for the unused top byte 255 when covered (the result's top byte, zero as
// the ink's, as mix gives it) or 0 when not (the pixel's own, untouched).
inline std::uint32_t laneWeights(unsigned a) {
  return a * 0x00010101u | ((0u - static_cast<std::uint32_t>(a != 0)) & 0xFF000000u);
}

inline Lanes8 widen(const void* eightBytes) {
  Bytes8 b;
  std::memcpy(&b, eightBytes, sizeof b);
  return __builtin_convertvector(b, Lanes8);
}

// A row of blend weights (laneWeights of each coverage value) over a row of
// pixels, with ink that has no top byte. Every lane follows the formula, which
// is exact at both ends: coverage 0 leaves a pixel exactly as it was, 255 gives
// the ink. So there is no branch per pixel; coverage jumps between 0, partial
// and full at random, and mispredicted jumps would cost more than the
// arithmetic.
inline void blendRow(std::uint32_t* out, const std::uint32_t* weights, long long count,
                     std::uint32_t ink) {
  const std::uint32_t inkPair[2] = {ink, ink};
  const Lanes8 inkLanes = widen(inkPair);
  long long i = 0;
  for (; i + 2 <= count; i += 2) {
    const Lanes8 a = widen(weights + i);
    const Lanes8 d = widen(out + i);
    const Lanes8 t = inkLanes * a + d * (255 - a) + 127;
    const Bytes8 q = __builtin_convertvector((t + 1 + (t >> 8)) >> 8, Bytes8);
    std::memcpy(out + i, &q, sizeof q);
  }
  // The weights' low byte is the coverage itself.
  const unsigned last = i < count ? weights[i] & 0xFFu : 0u;
  if (last != 0) out[i] = mix(out[i], ink, last);
}

}  // namespace pixel_blend
