/*
 * Takes the boxes in input order and grows the first earlier result that is cheap enough to join,
 * so the order can change the outcome.
 */
#include "platform/software/drawn_window/present_boxes.h"

#include <algorithm>

namespace {

long area(const HalfOpenRect& r) {
  return static_cast<long>(r.width()) * r.height();
}

HalfOpenRect bounds(const HalfOpenRect& a, const HalfOpenRect& b) {
  return HalfOpenRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                      std::max(a.bottom, b.bottom)};
}

}  // namespace

std::vector<HalfOpenRect> joinPresentBoxes(const std::vector<HalfOpenRect>& boxes,
                                           long presentCost) {
  std::vector<HalfOpenRect> out;
  for (const HalfOpenRect& box : boxes) {
    if (isEmpty(box)) continue;
    bool joined = false;
    for (HalfOpenRect& o : out) {
      const HalfOpenRect b = bounds(o, box);
      // Two 10 x 10 boxes side by side with 5 columns between have a 25 x 10 bound: 250 - 200 = 50
      // added pixels, joined when presentCost is at least 50.
      if (area(b) - area(o) - area(box) > presentCost) continue;
      o = b;
      joined = true;
      break;
    }
    if (!joined) out.push_back(box);
  }
  return out;
}
