/*
 * Passes on the window's own icon when it has pixels, otherwise one built on first need and shared
 * by later calls.
 */
#include "platform/software/drawn_window/window_icon.h"

#include <cstdint>
#include <vector>

IconImage largeIconOf(const WindowDescription& window) {
  constexpr int kSize = 32;
  if (window.largeIcon.pixels) return window.largeIcon;
  // A white ball on a dark blue square, made once.
  static const std::vector<std::uint32_t> standIn = [] {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kSize * kSize), 0xFF102040u);
    const int c = kSize / 2, r2 = (kSize / 4) * (kSize / 4);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        if ((x - c) * (x - c) + (y - c) * (y - c) < r2) pixels[y * kSize + x] = 0xFFFFFFFFu;
    return pixels;
  }();
  // The image only points at the pixels; the vector is static so that they outlive this call.
  return IconImage{kSize, kSize, standIn.data()};
}
