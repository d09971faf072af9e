// The fail zap: growth, lifetime, drawing and bounds.
#include <gtest/gtest.h>

#include "shots/fail_zap.h"
#include "unit/support/object_fixture.h"

namespace {

using FailZapTest = ObjectTest;

// At 90 updates growth is 180 and the zap still lives; the next step, to 182, ends it. The limit
// of 200 only stops an endless loop.
TEST_F(FailZapTest, GrowsByTwoAndEndsAfterNinetyOneUpdates) {
  FailZap zap(100, 100);
  int updates = 0;
  while (!zap.dead && updates < 200) {
    zap.update();
    ++updates;
  }
  EXPECT_EQ(updates, 91);
  EXPECT_EQ(zap.growth, 182);
}

TEST_F(FailZapTest, FirstDrawnFrame) {
  FailZap zap(100.7f, 200.2f);
  zap.update();
  EXPECT_EQ(zap.growth, 2);
  Pen mine(rgb(1, 2, 3));
  canvas_.selectPen(&mine);
  zap.draw(canvas_);
  EXPECT_EQ(canvas_.selectPen(nullptr), &mine);
  // rho 7: the right side runs from angle pi/3, (6.06, 3.5) from the centre.
  EXPECT_EQ(canvas_.pixel(106, 203), rgb(255, 0, 0));
  EXPECT_GT(countPixels(rgb(0, 0, 255)), 0);  // the inner outline
  const HalfOpenRect box = markedBox();
  // The position is cut to (100, 200). The box reaches 9 pixels to each side, and its right and
  // bottom edges are exclusive, hence 110 and 210.
  EXPECT_EQ(box, (HalfOpenRect{91, 191, 110, 210}));
}

// Bounds use growth itself as half-size: 100.5 - 30 = 70.5 gives 70.
TEST_F(FailZapTest, BoundsFollowGrowth) {
  FailZap zap(100.5f, 50.5f);
  zap.growth = 30;
  ClosedRect r;
  zap.getBounds(r);
  EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}),
            (std::vector<int>{70, 20, 130, 80}));
  EXPECT_EQ(zap.category, CAT_EFFECT);
  EXPECT_STREQ(zap.name, "GO_FAIL_ZAP");
}

}  // namespace
