#include "app/sim/window_checks.h"

#include <cstdint>
#include <cstdio>

#include "platform/software/canvas/bmp_writer.h"
#include "platform/software/canvas/software_canvas.h"

namespace {

// First pixel where the window differs from the back buffer, if any. This
// runs after every frame, so a back buffer that is a software canvas of the
// window's size (the headless one always is) is compared buffer to buffer
// rather than through two virtual calls per pixel.
bool findDifference(const SoftwareCanvas& window, const Canvas& back, int& x, int& y) {
  const auto* soft = dynamic_cast<const SoftwareCanvas*>(&back);
  const bool sameSize =
      soft && soft->width() == window.width() && soft->height() == window.height();
  const std::uint32_t* mine = window.pixels();
  const std::uint32_t* theirs = sameSize ? soft->pixels() : nullptr;
  for (y = 0; y < window.height(); ++y) {
    for (x = 0; x < window.width(); ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * window.width() + x;
      const bool differs = theirs ? colourOfPixel(mine[i]) != colourOfPixel(theirs[i])
                                  : window.pixel(x, y) != back.pixel(x, y);
      if (differs) return true;
    }
  }
  return false;
}

}  // namespace

bool writeShots(const std::vector<ShotRequest>& shots, int frame, const SoftwareCanvas& window) {
  bool written = true;
  for (const ShotRequest& shot : shots) {
    if (shot.frame != frame) continue;
    if (!writeBmp24(shot.path, window.pixels(), window.width(), window.height())) {
      std::fprintf(stderr, "kembrik-sim: cannot write screenshot '%s'\n", shot.path.c_str());
      written = false;
    }
  }
  return written;
}

bool windowShowsBackBuffer(int frame, const SoftwareCanvas& window, const Canvas& back) {
  int x = 0, y = 0;
  if (!findDifference(window, back, x, y)) return true;
  std::fprintf(stderr, "kembrik-sim: frame %d: window pixel (%d, %d) is %06X, back buffer %06X\n",
               frame, x, y, window.pixel(x, y), back.pixel(x, y));
  return false;
}
