/*
 * Pins the random generator to exact sequences and checks the distance, heading and colour helpers
 * against tables of worked values. The generator's state is global, so the random test seeds it
 * before each sequence it reads. The geometry and colour tests share no state and can run in any
 * order.
 */
#include "engine/geometry.h"

#include <gtest/gtest.h>

#include "engine/random.h"

TEST(Random, SequencesAfterSeeds) {
  seedRandom(1);
  const int afterOne[] = {41, 18467, 6334, 26500, 19169};
  for (int v : afterOne) EXPECT_EQ(nextRandom(), v);
  seedRandom(0);
  const int afterZero[] = {38, 7719, 21238, 2437, 8855};
  for (int v : afterZero) EXPECT_EQ(nextRandom(), v);
  seedRandom(12345);
  EXPECT_EQ(randomState(), 12345u);
  nextRandom();
  // The product wraps at 32 bits. From seed 1 the same step gives 2745024, and 2745024 / 65536 is
  // the 41 expected first above.
  EXPECT_EQ(randomState(), 12345u * 214013u + 2531011u);
}

TEST(Geometry, Distance) {
  EXPECT_FLOAT_EQ(distance(0, 0, 3, 4), 5.0f);
  EXPECT_FLOAT_EQ(distance(3, 4, 0, 0), 5.0f);
  EXPECT_FLOAT_EQ(distance(1, 1, 1, 1), 0.0f);
}

// Headings grow clockwise from 0 at up, with y running downwards. With maxTurn 0 the result is the
// target heading in the turn nearest to current; otherwise it is the signed turn to make, cut to
// the limit. From 3 towards the left that is 3 * halfPi - 3, about 1.71, or 0.5 under a limit of
// 0.5.
TEST(Geometry, AngleToward) {
  struct Case {
    float x2, y2, current, maxTurn, expected;
  };
  const float halfPi = kPi / 2;
  const Case cases[] = {
      {100, 50, 0, 0, 0.0f},                                      // up
      {150, 100, 0, 0, halfPi},                                   // right
      {100, 150, 0, 0, kPi},                                      // down
      {50, 100, 0, 0, -halfPi},                                   // left
      {50, 100, 6, 0, 3 * halfPi},                                // left, expressed near 6
      {150, 100, 0, 0.1f, 0.1f},                                  // limited turns
      {50, 100, 0, 0.1f, -0.1f},       {150, 100, 0, 2, halfPi},  // within the limit
      {50, 100, 3, 0, 3 * halfPi},  // from a heading of 3 towards the left
      {50, 100, 3, 5, 3 * halfPi - 3}, {50, 100, 3, 0.5f, 0.5f},
      {100, 100, 0, 0, 0.0f},       // the same point
      {100, 50, -20, 0, -6 * kPi},  // up, expressed near -20
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(angleToward(100, 100, c.x2, c.y2, c.current, c.maxTurn), c.expected, 2e-5f)
        << c.x2 << "," << c.y2 << " from " << c.current << " limit " << c.maxTurn;
  }
}

TEST(Geometry, HsvToRgb) {
  struct Case {
    float h, s, v, r, g, b;
  };
  const Case cases[] = {
      {0, 1, 1, 1, 0, 0},
      {120, 1, 1, 0, 1, 0},
      {240, 1, 1, 0, 0, 1},
      {60, 1, 1, 1, 1, 0},
      {180, 1, 0.5f, 0, 0.5f, 0.5f},
      {300, 1, 1, 1, 0, 1},
      {77, 0, 0.25f, 0.25f, 0.25f, 0.25f},
      {-1, 1, 0.75f, 0.75f, 0.75f, 0.75f},
      {30, 0.5f, 1, 1, 0.75f, 0.5f},
  };
  for (const Case& c : cases) {
    float r = -9, g = -9, b = -9;
    hsvToRgb(c.h, c.s, c.v, r, g, b);
    EXPECT_NEAR(r, c.r, 1e-6f) << c.h;
    EXPECT_NEAR(g, c.g, 1e-6f) << c.h;
    EXPECT_NEAR(b, c.b, 1e-6f) << c.h;
  }
  // Hues of 360 and above are not wrapped, and negative ones other than the -1 for grey are
  // refused too: the outputs keep their three different starting values.
  for (float h : {360.0f, 400.0f, -5.0f}) {
    float r = -9, g = -8, b = -7;
    hsvToRgb(h, 1, 1, r, g, b);
    EXPECT_EQ(r, -9);
    EXPECT_EQ(g, -8);
    EXPECT_EQ(b, -7);
  }
}
