// Joined boxes must still hold every pixel of the boxes given (or the window
// would keep a stale one), and join only where the cost allows.
#include <gtest/gtest.h>

#include <vector>

#include "platform/software/drawn_window/present_boxes.h"

namespace {

struct Case {
  const char* name;
  std::vector<HalfOpenRect> boxes;
  long cost;
  std::vector<HalfOpenRect> expected;
};

bool covers(const std::vector<HalfOpenRect>& out, int x, int y) {
  for (const HalfOpenRect& r : out) {
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  }
  return false;
}

TEST(JoinPresentBoxes, JoinsWhereTheAddedPixelsCostLessThanAPresent) {
  const std::vector<Case> cases = {
      {"none", {}, 100, {}},
      {"empty boxes are left out", {{5, 5, 5, 9}, {1, 1, 3, 3}, {4, 4, 8, 4}}, 100, {{1, 1, 3, 3}}},
      {"neighbours join", {{0, 0, 10, 10}, {10, 0, 20, 10}}, 0, {{0, 0, 20, 10}}},
      // Their bounding box (0,0)-(20,20) adds 200 pixels to the two boxes.
      {"apart, cheap enough", {{0, 0, 10, 10}, {10, 10, 20, 20}}, 200, {{0, 0, 20, 20}}},
      {"apart, too dear",
       {{0, 0, 10, 10}, {10, 10, 20, 20}},
       199,
       {{0, 0, 10, 10}, {10, 10, 20, 20}}},
      {"a box inside another", {{0, 0, 30, 30}, {5, 5, 6, 6}}, 0, {{0, 0, 30, 30}}},
      {"overlapping", {{0, 0, 10, 10}, {5, 5, 15, 15}}, 50, {{0, 0, 15, 15}}},
      {"a far box stays apart while near ones join",
       {{0, 0, 8, 2}, {200, 500, 210, 510}, {0, 2, 8, 4}},
       64,
       {{0, 0, 8, 4}, {200, 500, 210, 510}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<HalfOpenRect> out = joinPresentBoxes(c.boxes, c.cost);
    EXPECT_EQ(out, c.expected);
    for (const HalfOpenRect& b : c.boxes) {
      for (int y = b.top; y < b.bottom; ++y) {
        for (int x = b.left; x < b.right; ++x) ASSERT_TRUE(covers(out, x, y)) << x << "," << y;
      }
    }
  }
}

}  // namespace
