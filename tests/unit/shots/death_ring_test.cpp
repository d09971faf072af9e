// The death ring: growth, reach, damage and drawing.
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/armored_ship.h"
#include "enemies/power_up.h"
#include "enemies/slide_out.h"
#include "enemies/standard_ship.h"
#include "shots/death_ring.h"
#include "shots/shot_type.h"
#include "unit/support/object_fixture.h"

namespace {

// Checks a ring that damages ships within its radius, throws sparks from its rim and then grows by
// 5, in that order within one update. Reach therefore depends on the radius before the growth: a
// new ring starts at 0 and touches only its own centre. Tests that need a wider ring set radius by
// hand before updating. Most call update() directly; the lifetime test uses passes, because those
// also remove the finished ring.
class DeathRingTest : public ObjectTest {};

TEST_F(DeathRingTest, FirstUpdateReachesOnlyTheVeryCentre) {
  StandardShip* at = place(new StandardShip(0), 100, 100);
  StandardShip* near = place(new StandardShip(0), 100, 101);
  DeathRing ring(100, 100, 100);
  ring.update();
  EXPECT_EQ(at->dead, 1);
  EXPECT_EQ(near->dead, 0);
  EXPECT_EQ(ring.radius, 5);
}

TEST_F(DeathRingTest, ShipExactlyAtTheRadiusIsReached) {
  // Offsets of 30 and 40 make a distance of exactly 50, while 30 and 41 give about 50.8, just out
  // of reach.
  StandardShip* edge = place(new StandardShip(0), 130, 140);  // 50 away
  StandardShip* beyond = place(new StandardShip(0), 130, 141);
  DeathRing ring(100, 100, 500);
  ring.radius = 50;
  ring.update();
  EXPECT_EQ(edge->dead, 1);
  EXPECT_EQ(beyond->dead, 0);
  EXPECT_EQ(sounds(), std::vector<int>{SOUND_HIT});
}

// The ring has no memory of whom it has hit, so a ship inside pays again in every update: 23, 13,
// 3, -7. Hit points may end below 0, and no sound is made until the ship dies.
TEST_F(DeathRingTest, ArmoredShipLosesTenHitPointsEveryFrameInside) {
  ArmoredShip* big = place(new ArmoredShip(9), 100, 100);
  DeathRing ring(100, 100, 500);
  ring.update();
  EXPECT_EQ(big->hitPoints, 13);
  ring.update();
  EXPECT_EQ(big->hitPoints, 3);
  EXPECT_EQ(big->dead, 0);
  EXPECT_TRUE(sounds().empty());
  ring.update();
  EXPECT_EQ(big->hitPoints, -7);
  EXPECT_EQ(big->dead, 1);
  EXPECT_EQ(sounds(), std::vector<int>{SOUND_EXPLOSION});
}

TEST_F(DeathRingTest, ShipAlreadyDeadIsReachedAgain) {
  LineEmitter* red = roomy(redSparks);
  LineEmitter* orange = roomy(orangeSparks);
  StandardShip* s = place(new StandardShip(0), 100, 100);
  // A dead ship still on the list is not skipped: it throws sparks and sounds a hit again.
  s->dead = 1;
  DeathRing ring(100, 100, 500);
  ring.update();
  EXPECT_EQ(sparksAt(*red, 100, 100), 10);
  EXPECT_EQ(sparksAt(*orange, 100, 100), 10);
  EXPECT_EQ(sounds(), std::vector<int>{SOUND_HIT});
}

TEST_F(DeathRingTest, CapsulesAndTabsAreNotAffected) {
  auto* capsule = new PowerUp(100, 100, SHOT_NUKE);
  auto* tab = new SlideOut(1, 100, POWER_BARRIER);
  tab->x = 100;
  targetList.append(capsule);
  targetList.append(tab);
  DeathRing ring(100, 100, 500);
  // Widened first, so that the zero reach of a new ring is not what spares the capsule and the
  // tab.
  ring.radius = 100;
  ring.update();
  EXPECT_EQ(capsule->dead, 0);
  EXPECT_EQ(tab->dead, 0);
}

TEST_F(DeathRingTest, RimThrowsFortySparksEachFrame) {
  LineEmitter* rim = roomy(ringSparks);
  DeathRing ring(100, 100, 500);
  ring.radius = 40;
  ring.update();
  EXPECT_EQ(rim->liveCount(), 40);
  for (const Particle& p : rim->particles()) {
    // A life of 0 marks a free slot in the emitter, whose position means nothing.
    if (p.life == 0) continue;
    const float d = std::hypot(p.x - 100, p.y - 100);
    // The tolerance still tells the rim at 40 from the radius of 45 that the ring has after this
    // update.
    EXPECT_NEAR(d, 40.0f, 1.5f);
  }
}

TEST_F(DeathRingTest, RingOfRadiusHundredIsDrawnTwentyTimes) {
  effectList.append(new DeathRing(144, 288, 100));
  std::vector<int> drawnRadii;
  int updates = 0;
  while (effectList.first() && updates < 100) {
    runPass(effectList);
    ++updates;
    for (GameObject* g : listed(effectList)) {
      g->draw(canvas_);
      drawnRadii.push_back(static_cast<DeathRing*>(g)->radius);
    }
  }
  // Twenty updates take the radius from 5 to 100 and the 21st removes the ring, so that pass
  // leaves nothing to draw. The starting radius of 0 is never shown either.
  EXPECT_EQ(updates, 21);
  ASSERT_EQ(drawnRadii.size(), 20u);
  EXPECT_EQ(drawnRadii.front(), 5);
  EXPECT_EQ(drawnRadii.back(), 100);
}

TEST_F(DeathRingTest, SmallRingDrawsInnerCirclesOfTheAbsoluteRadius) {
  const Colour red = rgb(255, 0, 0);
  const Colour white = rgb(255, 255, 255);
  Pen mine(rgb(1, 2, 3));
  canvas_.selectPen(&mine);
  DeathRing ring(100, 100, 500);
  ring.draw(canvas_);  // radius 0: rho -3 and -6
  EXPECT_EQ(canvas_.selectPen(nullptr), &mine);
  // Each probe lies at y = 100 + rho, so a negative rho is looked for above the centre.
  EXPECT_EQ(canvas_.pixel(100, 97), red);
  EXPECT_EQ(canvas_.pixel(100, 94), red);
  // White belongs to the outermost circle, which leaves no mark while the radius is 0.
  EXPECT_EQ(countPixels(white), 0);

  canvas_.fill(0);
  ring.radius = 5;  // rho 5, 2 and -1
  ring.draw(canvas_);
  EXPECT_EQ(canvas_.pixel(100, 105), white);
  EXPECT_EQ(canvas_.pixel(100, 102), red);
  EXPECT_EQ(canvas_.pixel(100, 99), red);
}

// The radius is the half-size, and edges lose their fraction: 100.5 - 20 = 80.5 gives 80.
TEST_F(DeathRingTest, BoundsFollowTheRadius) {
  DeathRing ring(100.5f, 50.5f, 500);
  ring.radius = 20;
  ClosedRect r;
  ring.getBounds(r);
  EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}),
            (std::vector<int>{80, 30, 120, 70}));
}

}  // namespace
