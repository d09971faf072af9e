#include "platform/software/scaling/view_transform.h"

#include <algorithm>
#include <cstdint>

namespace {

// Rounding towards minus infinity, for pixels left of or above the picture.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

std::int64_t ceilDiv(std::int64_t a, std::int64_t b) {
  return -floorDiv(-a, b);
}

// The game pixel holding the centre of window pixel `offset` (counted from
// the picture's edge) when `areaSize` game pixels span `size` window pixels.
int areaPixel(int offset, int size, int areaSize) {
  return static_cast<int>(
      floorDiv((2 * std::int64_t{offset} + 1) * areaSize, 2 * std::int64_t{size}));
}

}  // namespace

ViewTransform ViewTransform::atScale(int scale, int areaWidth, int areaHeight) {
  ViewTransform v;
  v.areaWidth = areaWidth;
  v.areaHeight = areaHeight;
  v.scale = scale;
  v.width = areaWidth * scale;
  v.height = areaHeight * scale;
  return v;
}

ViewTransform ViewTransform::fit(ScalingMode mode, int windowWidth, int windowHeight, int areaWidth,
                                 int areaHeight) {
  const int whole = std::max(1, std::min(windowWidth / areaWidth, windowHeight / areaHeight));
  ViewTransform v = atScale(whole, areaWidth, areaHeight);
  const bool roomToGrow = windowWidth >= areaWidth && windowHeight >= areaHeight;
  if (mode == ScalingMode::Sharp && roomToGrow) {
    v.mode = ScalingMode::Sharp;
    // The side that runs out first decides; the other keeps the shape,
    // rounded to the nearest pixel.
    const std::int64_t w = windowWidth, h = windowHeight;
    if (w * areaHeight <= h * areaWidth) {
      v.width = windowWidth;
      v.height = static_cast<int>((2 * w * areaHeight + areaWidth) / (2 * areaWidth));
    } else {
      v.height = windowHeight;
      v.width = static_cast<int>((2 * h * areaWidth + areaHeight) / (2 * areaHeight));
    }
    v.scale =
        static_cast<int>(std::max(ceilDiv(v.width, areaWidth), ceilDiv(v.height, areaHeight)));
  }
  v.left = std::max(0, (windowWidth - v.width) / 2);
  v.top = std::max(0, (windowHeight - v.height) / 2);
  return v;
}

int ViewTransform::areaX(int windowX) const {
  return areaPixel(windowX - left, width, areaWidth);
}

int ViewTransform::areaY(int windowY) const {
  return areaPixel(windowY - top, height, areaHeight);
}

HalfOpenRect ViewTransform::windowRect(const HalfOpenRect& r) const {
  // Window pixel x shows game pixels [x, x + 1) * areaWidth / width: the
  // first touching r starts at or before r.left, the last ends after r.right.
  auto from = [](int a, int size, int areaSize) {
    return static_cast<int>(floorDiv(std::int64_t{a} * size, areaSize));
  };
  auto to = [](int a, int size, int areaSize) {
    return static_cast<int>(ceilDiv(std::int64_t{a} * size, areaSize));
  };
  return HalfOpenRect{left + from(r.left, width, areaWidth), top + from(r.top, height, areaHeight),
                      left + to(r.right, width, areaWidth), top + to(r.bottom, height, areaHeight)};
}
