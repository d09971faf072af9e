/*
 * Answers a read-back of the canvas with zeros, unclipped.
 */
#include "platform/headless/unpainted_canvas.h"

#include <algorithm>
#include <cstddef>

void UnpaintedCanvas::readPixels(const HalfOpenRect& rect, std::uint32_t* out) const {
  // A negative side cast to size_t would become a huge count.
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  const std::size_t n = static_cast<std::size_t>(rect.right - rect.left) *
                        static_cast<std::size_t>(rect.bottom - rect.top);
  std::fill_n(out, n, 0u);
}
