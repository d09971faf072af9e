/*
 * Picks the window's large icon: the description's own when it has pixels, otherwise a picture
 * generated on first request and kept for the life of the program.
 */
#include "platform/sdl/window_icon.h"

#include <cstdint>
#include <map>
#include <vector>

namespace {

// A white ball on a dark blue square, made once per size.
const std::vector<std::uint32_t>& placeholder(int size) {
  // The returned IconImage carries a bare pointer into one of these vectors, so a filled one must
  // not be resized or erased.
  static std::map<int, std::vector<std::uint32_t>> made;
  std::vector<std::uint32_t>& pixels = made[size];
  if (pixels.empty()) {
    pixels.assign(static_cast<std::size_t>(size * size), 0xFF102040u);
    int c = size / 2, r2 = (size / 4) * (size / 4);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        if ((x - c) * (x - c) + (y - c) * (y - c) < r2) pixels[y * size + x] = 0xFFFFFFFFu;
  }
  return pixels;
}

}  // namespace

IconImage largeIconOf(const WindowDescription& window) {
  constexpr int kSize = 32;
  if (window.largeIcon.pixels) return window.largeIcon;
  return IconImage{kSize, kSize, placeholder(kSize).data()};
}
