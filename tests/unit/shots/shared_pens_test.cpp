// The shared pens, rainbow pens and spark emitters the game objects draw with.
#include <gtest/gtest.h>

#include "play/play_globals.h"
#include "unit/support/object_fixture.h"

namespace {

using SharedPensTest = ObjectTest;

// Hues advance by about 81 degrees and wrap round. Red is halved while green and blue keep their
// full range: hue 80 would be (170, 255, 0) and becomes (85, 255, 0).
TEST_F(SharedPensTest, RainbowPensStepRoundTheColourCircleWithHalfRed) {
  // Hues 0, 80, 161, 242, 323, 43, 124, 205, 286, 6.
  const Colour expected[kRainbowPenCount] = {
      rgb(128, 0, 0),   rgb(85, 255, 0), rgb(0, 255, 174), rgb(4, 0, 255),  rgb(128, 0, 157),
      rgb(128, 182, 0), rgb(0, 255, 16), rgb(0, 148, 255), rgb(98, 0, 255), rgb(128, 25, 0),
  };
  for (int i = 0; i < kRainbowPenCount; ++i) {
    // Stops the test here, since the next line reads through the pointer.
    ASSERT_NE(rainbowPens[i], nullptr);
    const Colour c = rainbowPens[i]->colour();
    const Colour e = expected[i];
    // One step of difference is allowed for rounding in the conversion; the first pen is compared
    // exactly after the loop.
    EXPECT_NEAR(redOf(c), redOf(e), 1) << i;
    EXPECT_NEAR(greenOf(c), greenOf(e), 1) << i;
    EXPECT_NEAR(blueOf(c), blueOf(e), 1) << i;
  }
  EXPECT_EQ(rainbowPens[0]->colour(), rgb(128, 0, 0));
}

TEST_F(SharedPensTest, EmittersComeInDrawingOrderWithTheirSettings) {
  LineEmitter* const* all = allEmitters();
  // A local table, filled when the test runs, because the emitter and pen pointers hold nothing
  // useful until the shared objects have been created.
  const struct {
    LineEmitter* e;
    int capacity;
    const Pen* pen;
    int lineLength;
    float speedMin, speedMax;
    int lifeMin, lifeMax;
  } cases[kEmitterCount] = {
      {redSparks, 300, redPen, 4, 4, 6, 10, 30},
      {dropSparks, 400, redPen, 4, 1, 2, 8, 10},
      {greenSparks, 100, greenPen, 4, 4, 6, 10, 30},
      {orangeSparks, 100, orangePen, 4, 6, 6, 30, 30},
      {damageSparks, 400, whitePen, 2, 0.4f, 1, 8, 20},
      {ringSparks, 150, redPen, 3, 0, 0, 3, 10},
  };
  for (int i = 0; i < kEmitterCount; ++i) {
    SCOPED_TRACE(i);
    // Compares addresses, which ties the position in allEmitters() to the named emitter.
    // Reordering the array fails here.
    EXPECT_EQ(all[i], cases[i].e);
    EXPECT_EQ(all[i]->capacity, cases[i].capacity);
    EXPECT_EQ(all[i]->pen, cases[i].pen);
    EXPECT_EQ(all[i]->lineLength, cases[i].lineLength);
    EXPECT_EQ(all[i]->speedMin, cases[i].speedMin);
    EXPECT_EQ(all[i]->speedMax, cases[i].speedMax);
    EXPECT_EQ(all[i]->lifeMin, cases[i].lifeMin);
    EXPECT_EQ(all[i]->lifeMax, cases[i].lifeMax);
  }
  EXPECT_EQ(redSparks->angleMax, 6.2831855f);
  // The sparks leave in a narrow fan: 10 / 31 of pi is about 58 degrees, and pi / 3 is 60.
  EXPECT_NEAR(damageSparks->angleMin, 3.1415927f * 10 / 31, 1e-6);
  EXPECT_NEAR(damageSparks->angleMax, 3.1415927f / 3, 1e-6);
  EXPECT_EQ(orangePen->colour(), rgb(255, 128, 0));
  EXPECT_EQ(darkGreenPen->colour(), rgb(0, 128, 0));
}

TEST_F(SharedPensTest, DestroyLeavesEverythingNull) {
  destroySharedPensAndEmitters();
  EXPECT_EQ(redPen, nullptr);
  EXPECT_EQ(rainbowPens[9], nullptr);
  EXPECT_EQ(ringSparks, nullptr);
  // The array must be cleared too, or a caller walking it would reach destroyed emitters.
  EXPECT_EQ(allEmitters()[0], nullptr);
  createSharedPensAndEmitters();  // for the fixture's tear-down
}

}  // namespace
