// The capsule: direction, crossing, lifetime, colour cycle and label.
#include <gtest/gtest.h>

#include "enemies/power_up.h"
#include "engine/random.h"
#include "unit/support/object_fixture.h"

namespace {

using PowerUpTest = ObjectTest;

// Checks the capsule's start values, the two ways its life ends, and its drawing. Movement and
// lifetime advance in update while the colour advances in draw, so the tests call the two
// separately. The generator is seeded where a random start value is checked, and vy is overwritten
// where it would blur the result.
TEST_F(PowerUpTest, MovesAwayFromTheSideItStartsOn) {
  seedRandom(1);  // first draw 41
  PowerUp middle(144.0f, 200, 0);
  PowerUp left(143.9f, 200, 0);
  EXPECT_EQ(middle.vx, -1.0f);
  EXPECT_EQ(left.vx, 1.0f);
  EXPECT_NEAR(middle.vy, (41 - 500) * 0.001f, 1e-6);
  EXPECT_EQ(middle.lifetime, 400);
  EXPECT_EQ(middle.category, CAT_POWERUP);
  EXPECT_STREQ(middle.name, "GO_POWERUP");
}

// At one pixel a frame, 308 reaches -20 after 328 updates and is still alive there; update 329
// passes it. The way from -20 to 308 mirrors this, and both end before the lifetime of 400.
TEST_F(PowerUpTest, CrossingEndsOnThe329thUpdate) {
  for (float startX : {308.0f, -20.0f}) {
    PowerUp capsule(startX, 200, 1);
    capsule.vy = -0.5f;
    int updates = 0;
    while (!capsule.dead && updates < 1000) {
      capsule.update();
      ++updates;
    }
    EXPECT_EQ(updates, 329) << startX;
    EXPECT_NEAR(capsule.y, 200 - 164.5f, 1e-3);
  }
}

TEST_F(PowerUpTest, LifetimeEndsACapsuleThatNeverCrosses) {
  PowerUp capsule(100, 200, 1);
  capsule.vx = 0;
  int updates = 0;
  while (!capsule.dead && updates < 1000) {
    capsule.update();
    ++updates;
  }
  EXPECT_EQ(updates, 400);
}

// The counter goes up before the colour is picked, so the first red lasts three draws and later
// colours four: draw 4 gives 4 / 4 = 1, blue, and draw 12 wraps to red.
TEST_F(PowerUpTest, ColourStepsOnlyWhenDrawn) {
  PowerUp capsule(100.5f, 200.5f, 2);
  for (int i = 0; i < 20; ++i) capsule.update();
  EXPECT_EQ(capsule.animFrame, 0);
  const Colour red = rgb(255, 0, 0), blue = rgb(0, 0, 255), green = rgb(0, 255, 0);
  const Colour expected[] = {red,  red,   red,   blue,  blue,  blue,
                             blue, green, green, green, green, red};
  capsule.x = 100.5f;
  capsule.y = 200.5f;
  for (int draw = 1; draw <= 12; ++draw) {
    canvas_.fill(0);
    capsule.draw(canvas_);
    EXPECT_EQ(capsule.animFrame, draw);
    // The upper chevron starts at (x - 20, y - 5).
    EXPECT_EQ(canvas_.pixel(80, 195), expected[draw - 1]) << draw;
  }
}

TEST_F(PowerUpTest, DrawShowsTheNameAndMarksTheBounds) {
  PowerUp capsule(100.5f, 200.5f, 2);
  Pen mine(rgb(1, 2, 3));
  canvas_.selectPen(&mine);
  capsule.draw(canvas_);
  // Selecting a pen returns the one before it, which shows that draw put the caller's pen back.
  EXPECT_EQ(canvas_.selectPen(nullptr), &mine);
  const Colour magenta = rgb(255, 0, 255);
  int inLabel = 0, outside = 0;
  for (int y = 0; y < 576; ++y)
    for (int x = 0; x < 288; ++x) {
      if (canvas_.pixel(x, y) != magenta) continue;
      if (x >= 70 && x < 130 && y >= 196 && y < 207)
        ++inLabel;
      else
        ++outside;
    }
  EXPECT_GT(inLabel, 0);
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(markedBox(), (HalfOpenRect{70, 183, 130, 217}));
}

}  // namespace
