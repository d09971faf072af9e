#include "platform/sdl/window_icon.h"

#include <cstdint>
#include <map>
#include <vector>

#include "resources/shell_resources.h"

namespace {

struct Placeholder {
  std::vector<std::uint32_t> pixels;
  IconResource icon{};
};

// A white ball on a dark blue square.
const IconResource* makePlaceholder(int id) {
  static std::map<int, Placeholder> made;
  Placeholder& p = made[id];
  if (p.pixels.empty()) {
    int size = id == res::kLargeIconId ? 32 : 16;
    p.pixels.assign(static_cast<std::size_t>(size * size), 0xFF102040u);
    int c = size / 2, r2 = (size / 4) * (size / 4);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        if ((x - c) * (x - c) + (y - c) * (y - c) < r2) p.pixels[y * size + x] = 0xFFFFFFFFu;
    p.icon = IconResource{id, size, size, p.pixels.data()};
  }
  return &p.icon;
}

}  // namespace

const IconResource* iconOrPlaceholder(int id) {
  const IconResource* icon = findIcon(id);
  return icon ? icon : makePlaceholder(id);
}
