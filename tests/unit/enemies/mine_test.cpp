// Mines: coasting, the side walls, going off on ships, blinking.
#include <gtest/gtest.h>

#include "enemies/armored_ship.h"
#include "enemies/mine.h"
#include "enemies/power_up.h"
#include "enemies/slide_out.h"
#include "enemies/standard_ship.h"
#include "shots/ball.h"
#include "unit/support/object_fixture.h"

namespace {

// Checks how mines move, kill and draw against numbers worked out by hand. A test fills the target
// or effect list, builds a mine and calls update or draw itself, so one call is one frame. Kills
// show in the dead flags and recorded sounds, drawing in the canvas pixels and the grid's marks.
class MineTest : public ObjectTest {};

// The reach of 10 is inclusive: offsets 6 and 8 give exactly 10, offsets 6 and 9 give 10.8. The
// far mine must go first, while the ship is still alive.
TEST_F(MineTest, GoesOffAtExactlyTheShipsRadius) {
  StandardShip* s = place(new StandardShip(0), 106, 108);  // 10 away
  Mine far(100, 99, 0, 0);                                 // 10.8 away
  far.update();
  EXPECT_EQ(far.dead, 0);
  EXPECT_EQ(s->dead, 0);
  Mine mine(100, 100, 0, 0);
  mine.update();
  EXPECT_EQ(mine.dead, 1);
  EXPECT_EQ(s->dead, 1);
  EXPECT_EQ(sounds(), std::vector<int>{SOUND_HIT});
}

// Index 9 starts with 2 * 9 + 5 = 23 hit points and goes 13, 3, -7, hence three mines.
TEST_F(MineTest, ArmoredShipTakesTenPerMine) {
  const struct { int index, mines; } cases[] = {{0, 1}, {9, 3}};
  for (const auto& c : cases) {
    emptyList(targetList);
    ArmoredShip* big = place(new ArmoredShip(c.index), 100, 100);
    int used = 0;
    while (!big->dead && used < 10) {
      Mine m(100, 100, 0, 0);
      m.update();
      EXPECT_EQ(m.dead, 1);
      ++used;
    }
    EXPECT_EQ(used, c.mines) << c.index;
    EXPECT_EQ(big->hitPoints, 2 * c.index + 5 - 10 * c.mines);
  }
  passTime();
  sounds();
  ArmoredShip* survivor = place(new ArmoredShip(9), 200, 100);
  Mine m(200, 100, 0, 0);
  m.update();
  EXPECT_EQ(survivor->hitPoints, 13);
  EXPECT_TRUE(sounds().empty());  // a survivor makes no sound
}

TEST_F(MineTest, SideWallsTurnOnlyAMineMovingTowardsThem) {
  const struct {
    const char* what;
    float x, vx;
    bool turned;
  } cases[] = {
      {"right, passes 285", 284.5f, 1.0f, true}, {"right, stays inside", 283.0f, 1.0f, false},
      {"left beyond 285", 290.0f, -1.0f, false}, {"left, falls below 3", 3.5f, -1.0f, true},
      {"right below 3", 1.0f, 1.0f, false},
  };
  for (const auto& c : cases) {
    Mine m(c.x, 100, c.vx, 0);
    m.update();
    EXPECT_EQ(m.x, c.x + c.vx * 0.95f) << c.what;
    EXPECT_EQ(m.vx, (c.turned ? -1.0f : 1.0f) * c.vx * 0.95f) << c.what;
  }
}

// The steps add up to 4 * (0.95 + 0.95^2 + ...) = 4 * 0.95 / 0.05 = 76.
TEST_F(MineTest, CoastsToAStopWithinNineteenTimesItsSpeed) {
  Mine m(100, 200, 4, 0);
  for (int i = 0; i < 500; ++i) m.update();
  EXPECT_NEAR(m.x, 100 + 4 * 19, 0.01);
  EXPECT_EQ(m.age, 500);
}

TEST_F(MineTest, IgnoresCapsulesTabsAndBalls) {
  auto* capsule = place(new PowerUp(100, 100, 0), 100, 100);
  auto* tab = place(new SlideOut(1, 100, POWER_NUKE), 100, 100);
  auto* ball = new Ball(SHOT_PLAIN);
  ball->x = 100;
  ball->y = 100;
  effectList.append(ball);
  Mine m(100, 100, 0, 0);
  m.update();
  EXPECT_EQ(m.dead + capsule->dead + tab->dead + ball->dead, 0);
}

// Only effectList is run, so the ship killed by the first mine is still in targetList and sets off
// the second.
TEST_F(MineTest, TwoMinesInReachBothGoOffInListOrder) {
  LineEmitter* red = roomy(redSparks);
  StandardShip* s = place(new StandardShip(0), 100, 100);
  effectList.append(new Mine(101, 100, 0, 0));
  effectList.append(new Mine(99, 100, 0, 0));
  runPass(effectList);
  EXPECT_EQ(listSize(effectList), 0);
  EXPECT_EQ(s->dead, 1);
  EXPECT_EQ(sparksAt(*red, 100, 100), 60);
  EXPECT_EQ(sounds(), (std::vector<int>{SOUND_HIT, SOUND_HIT}));
}

// After frame 50 the cases fit phases of 12 frames: shown from 60 to 71, hidden from 72, shown
// again at 84.
TEST_F(MineTest, MiddleBarBlinksAfterFiftyFrames) {
  const Colour yellow = rgb(255, 255, 0);
  const Colour green = rgb(0, 255, 0);
  const struct {
    int age;
    bool bar;
  } cases[] = {{1, true},  {50, true}, {51, false}, {59, false},
               {60, true}, {71, true}, {72, false}, {84, true}};
  for (const auto& c : cases) {
    canvas_.fill(0);
    Mine m(100.6f, 200.6f, 0, 0);
    m.age = c.age;
    m.draw(canvas_);
    EXPECT_EQ(canvas_.pixel(100, 198) == yellow, c.bar) << c.age;
    EXPECT_EQ(canvas_.pixel(98, 198), green);
    EXPECT_EQ(canvas_.pixel(102, 201), green);
  }
  // The draws in the loop marked the grid too.
  std::memset(dirtyGrid.buffers, 0, sizeof dirtyGrid.buffers);
  Mine m(100.6f, 200.6f, 0, 0);
  m.draw(canvas_);
  EXPECT_EQ(markedBox(), (HalfOpenRect{98, 198, 103, 203}));
}

}  // namespace
