// Hit tests on closed rectangles, and float-to-int truncation of bounds.
#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "shots/death_ring.h"
#include "shots/fail_zap.h"
#include "shots/smoke.h"

namespace {

// An object whose bounds are (10, 20, 30, 40).
class Box : public GameObject {
 public:
  Box() : GameObject(0, "TEST_BOX") {}
  void update() override {}
  void draw(Canvas&) override {}
  // Fills the caller's rectangle and returns that same one. The values ignore x and y, so the
  // expected results below depend on these four numbers alone.
  ClosedRect& getBounds(ClosedRect& r) override {
    r = ClosedRect{10, 20, 30, 40};
    return r;
  }
};

struct OverlapCase {
  const char* what;
  ClosedRect other;
  int expected;
};

TEST(GameObject, IntersectsTreatsEveryEdgeAsInside) {
  // Each near miss moves one edge a single pixel past a touching case: a left edge of 30 meets the
  // box's right edge of 30 and hits, while 31 misses.
  const OverlapCase cases[] = {
      {"inside", {15, 25, 20, 30}, 1},
      {"covering", {0, 0, 100, 100}, 1},
      {"shares the right edge", {30, 25, 50, 30}, 1},
      {"shares the left edge", {0, 25, 10, 30}, 1},
      {"shares the top edge", {15, 0, 20, 20}, 1},
      {"shares the bottom edge", {15, 40, 20, 60}, 1},
      {"touches the bottom-right corner", {30, 40, 35, 45}, 1},
      {"touches the top-left corner", {0, 0, 10, 20}, 1},
      {"one pixel right", {31, 25, 50, 30}, 0},
      {"one pixel left", {0, 25, 9, 30}, 0},
      {"one pixel above", {15, 0, 20, 19}, 0},
      {"one pixel below", {15, 41, 20, 60}, 0},
      {"diagonal one pixel away", {31, 41, 40, 50}, 0},
  };
  Box box;
  for (const OverlapCase& c : cases)
    EXPECT_EQ(box.intersects(c.other.left, c.other.top, c.other.right, c.other.bottom), c.expected)
        << c.what;
}

TEST(GameObject, ContainsPointIncludesTheBorder) {
  Box box;
  EXPECT_EQ(box.containsPoint(10, 20), 1);
  EXPECT_EQ(box.containsPoint(30, 40), 1);
  EXPECT_EQ(box.containsPoint(20, 40), 1);
  // Each miss breaks one side only and keeps the other coordinate well inside, so a failure points
  // to a single comparison.
  EXPECT_EQ(box.containsPoint(9, 30), 0);
  EXPECT_EQ(box.containsPoint(31, 30), 0);
  EXPECT_EQ(box.containsPoint(20, 19), 0);
  EXPECT_EQ(box.containsPoint(20, 41), 0);
}

TEST(GameObject, RingsAndZapsContainNoPoint) {
  DeathRing ring(100, 100, 500);
  // The radius here and the growth below are set by hand to give each shape an extent around (100,
  // 100), the point tested.
  ring.radius = 50;
  FailZap zap(100, 100);
  zap.growth = 40;
  EXPECT_EQ(ring.containsPoint(100, 100), 0);
  EXPECT_EQ(zap.containsPoint(100, 100), 0);
  // Their bounds still take part in overlap tests.
  EXPECT_EQ(ring.intersects(100, 100, 100, 100), 1);
  EXPECT_EQ(zap.intersects(100, 100, 100, 100), 1);
}

TEST(GameObject, BoundsTruncateTowardZero) {
  // Half-size 15: -3.7 becomes -3, and 33.7 becomes 33.
  Smoke puff(11.3f, 18.7f, 0, 0);
  ClosedRect r;
  puff.getBounds(r);
  // Left is 11.3 - 15 = -3.7, the only negative edge and so the only one that tells truncation
  // from rounding down, which would give -4. Top, 18.7 - 15 = 3.7, rules out rounding to nearest.
  EXPECT_EQ(r.left, -3);
  EXPECT_EQ(r.top, 3);
  EXPECT_EQ(r.right, 26);
  EXPECT_EQ(r.bottom, 33);
  // The point test agrees with the truncated edge: -3 is inside and -4 is not.
  EXPECT_EQ(puff.containsPoint(-3, 10), 1);
  EXPECT_EQ(puff.containsPoint(-4, 10), 0);
}

TEST(GameObject, ConstructionClearsPositionAndDeadFlag) {
  Box box;
  EXPECT_EQ(box.x, 0.0f);
  EXPECT_EQ(box.y, 0.0f);
  EXPECT_EQ(box.dead, 0);
  EXPECT_STREQ(box.name, "TEST_BOX");
}

}  // namespace
