// Smoke puffs: drift, rise and removal.
#include <gtest/gtest.h>

#include "shots/smoke.h"
#include "unit/support/object_fixture.h"

namespace {

using SmokeTest = ObjectTest;

// Each update takes 0.05 from vy before moving, so the first step is 0.05 and the second 0.10.
// After 20 updates vy is -1 and stays there.
TEST_F(SmokeTest, PuffFromRestAcceleratesUpwardsToOnePixelAFrame) {
  Smoke puff(100, 300, 0, 0);
  puff.update();
  EXPECT_NEAR(puff.y, 299.95f, 1e-4);
  puff.update();
  EXPECT_NEAR(puff.y, 299.85f, 1e-4);
  for (int frame = 3; frame < 20; ++frame) {
    puff.update();
    EXPECT_GT(puff.vy, -1.0f) << frame;
  }
  puff.update();  // the 20th
  EXPECT_EQ(puff.vy, -1.0f);
  puff.update();
  EXPECT_EQ(puff.vy, -1.0f);
}

TEST_F(SmokeTest, FastPuffIsSlowedToOnePixelAFrame) {
  Smoke puff(100, 300, 2, -4);
  puff.update();
  // The limit applies before the move, so even the first step is 1 pixel, not 4. Sideways speed
  // only fades, by 2 percent an update.
  EXPECT_EQ(puff.vy, -1.0f);
  EXPECT_EQ(puff.y, 299.0f);
  EXPECT_EQ(puff.vx, 2 * 0.98f);
}

TEST_F(SmokeTest, SinkingPuffTurnsAndRises) {
  Smoke puff(100, 300, 0, 1);
  float lowest = puff.y;
  for (int i = 0; i < 60; ++i) {
    puff.update();
    if (puff.y > lowest) lowest = puff.y;
  }
  // vy falls from 1 to 0 in 20 updates, sinking the puff about 9.5 to 309.5. It is back above 300
  // by the 40th.
  EXPECT_GT(lowest, 309.0f);
  EXPECT_LT(puff.y, 300.0f);
}

TEST_F(SmokeTest, InvisibleWithoutArtButStillRemovedAboveTheTop) {
  // No smoke.bmp in the test's working directory.
  Smoke puff(100, -38.5f, 0, -1);
  puff.draw(canvas_);
  EXPECT_EQ(countPixels(0), 288 * 576);
  // The first move reaches -39.5 and the puff stays; the second, to -40.5, removes it.
  puff.update();
  EXPECT_EQ(puff.dead, 0);
  puff.update();
  EXPECT_EQ(puff.dead, 1);
}

}  // namespace
