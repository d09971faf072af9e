// The ball: the sling's elastic, leaving the sling, special shots, walls,
// exits and everything a contact does.
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/armored_ship.h"
#include "enemies/power_up.h"
#include "enemies/standard_ship.h"
#include "shots/ball.h"
#include "shots/death_ring.h"
#include "unit/support/object_fixture.h"

namespace {

// Drives balls against the sling, ships, capsules and walls, and checks the counters, sounds,
// sparks and new objects that follow. A test puts its targets in targetList and its balls in
// effectList, then either calls update() on one ball or runs a whole pass over effectList. The
// first way leaves a spent ball on the list, so its fields can still be read; a pass takes it off.
// Lists, counters and recorded sounds carry over from one case to the next, so loops over cases
// reset those that would spoil a comparison.
class BallTest : public ObjectTest {
 protected:
  // A ball in the sling, dragged by (dx, dy) from the rest point and let go.
  Ball* letGo(int type, float dx, float dy) {
    Ball* b = new Ball(type);
    b->x = kRestX + dx;
    b->y = kRestHeight + dy;
    // Without this flag update() leaves a ball in the sling where it is, however far it was
    // dragged.
    b->launched = 1;
    effectList.append(b);
    return b;
  }
  // A level-3 standard ship at (x, y).
  StandardShip* ship(float x, float y) { return place(new StandardShip(3), x, y); }
  // Updates until the ball leaves the sling; the number of that update.
  static int updatesToLeave(Ball& b, int limit = 100) {
    // The sling is looked at after each update, so a ball that leaves at once gives 1. A result of
    // -1 means it was still held after the whole limit.
    for (int n = 1; n <= limit; ++n) {
      b.update();
      if (!b.inSling) return n;
    }
    return -1;
  }
};

TEST_F(BallTest, NewBallRestsInTheSling) {
  Ball b(SHOT_PLAIN);
  EXPECT_EQ(b.inSling, 1);
  EXPECT_EQ(b.launched, 0);
  EXPECT_EQ(b.x, 144.0f);
  EXPECT_EQ(b.y, kRestHeight);
  EXPECT_EQ(b.category, CAT_SHOT);
  EXPECT_EQ(b.shotType(), SHOT_PLAIN);
  EXPECT_STREQ(b.name, "GO_BALL");
  b.update();  // not launched: nothing moves
  EXPECT_EQ(b.y, kRestHeight);
}

// leavesOn counts updates from 1. NAN in y or vy marks a value that the case leaves unchecked.
struct LaunchCase {
  const char* what;
  int type;
  float dx, dy;
  int leavesOn;
  float x, y, vx, vy;
};

// The plain figures follow from adding a fiftieth of the remaining stretch to the speed and then
// moving. From 100 down, vy is -2 and 98 remain, then -3.96 and 94.04, until the 11th step carries
// the ball about 5.7 past the rest height of 460.8, to 455.1. MASSIVE fits a hundredth instead,
// hence 16 updates and a lower speed. Sideways stretch obeys the same rule, so 50 right gives half
// the vertical speed.
TEST_F(BallTest, ElasticFlingsTheBallOutOfTheSling) {
  const LaunchCase cases[] = {
      {"100 down", SHOT_PLAIN, 0, 100, 11, 144.0f, 455.1f, 0.0f, -14.18f},
      {"MASSIVE 100 down", SHOT_MASSIVE, 0, 100, 16, 144.0f, NAN, 0.0f, -10.01f},
      {"50 right, 100 down", SHOT_PLAIN, 50, 100, 11, 141.1f, NAN, -7.09f, NAN},
  };
  for (const LaunchCase& c : cases) {
    SCOPED_TRACE(c.what);
    emptyList(effectList);
    shotsFired = 0;
    // Reading the recorded sounds also empties the record. The result is dropped so that only this
    // case's launch sound is left to compare.
    sounds();
    Ball* b = letGo(c.type, c.dx, c.dy);
    EXPECT_EQ(updatesToLeave(*b), c.leavesOn);
    EXPECT_NEAR(b->x, c.x, 0.05);
    if (!std::isnan(c.y)) {
      EXPECT_NEAR(b->y, c.y, 0.05);
    }
    EXPECT_NEAR(b->vx, c.vx, 0.01);
    if (!std::isnan(c.vy)) {
      EXPECT_NEAR(b->vy, c.vy, 0.01);
    }
    EXPECT_EQ(shotsFired, 1);
    EXPECT_EQ(sounds(), std::vector<int>{SOUND_LAUNCH});
  }
}

// With no stretch there is no pull, so the release is undone: launched returns to 0, and neither a
// shot nor a sound is recorded.
TEST_F(BallTest, ClickWithoutDragGoesBackToRest) {
  Ball* b = letGo(SHOT_PLAIN, 0, 0);
  b->update();
  EXPECT_EQ(b->inSling, 1);
  EXPECT_EQ(b->launched, 0);
  EXPECT_EQ(b->x, kRestX);
  EXPECT_EQ(b->y, kRestHeight);
  EXPECT_EQ(b->vy, 0.0f);
  EXPECT_EQ(shotsFired, 0);
  EXPECT_TRUE(sounds().empty());
}

TEST_F(BallTest, LetGoAboveTheRestHeightFliesDownAndDropsWithoutAMiss) {
  LineEmitter* drops = roomy(dropSparks);
  Ball* b = letGo(SHOT_PLAIN, 0, -60);
  // A ball above the rest height already counts as out of the sling, so a single update is enough.
  // The stretch of 60 gives 60 / 50 = 1.2 downwards, and 400.8 becomes 402.
  EXPECT_EQ(updatesToLeave(*b), 1);
  EXPECT_NEAR(b->y, 402.0f, 0.05);
  EXPECT_NEAR(b->vy, 1.2f, 0.01);
  EXPECT_EQ(shotsFired, 1);
  int n = 0;
  // The limit keeps a ball that never dies from hanging the test. At 1.2 per update, the way from
  // 402 past 510.8 takes 91 updates.
  while (!b->dead && n < 200) {
    b->update();
    ++n;
  }
  ASSERT_EQ(b->dead, 1);
  // 510.8 is 50 below the rest height; the ball has to be past it when it dies.
  EXPECT_GT(b->y, 510.8f);
  EXPECT_EQ(drops->liveCount(), 40);
  EXPECT_EQ(sparksAt(*drops, std::trunc(b->x), std::trunc(b->y)), 40);
  EXPECT_EQ(shotsMissed, 0);
}

TEST_F(BallTest, EchoThrowsOffTwoCopiesBeforeItself) {
  Ball* b = letGo(SHOT_ECHO, 0, 100);
  updatesToLeave(*b);
  std::vector<GameObject*> all = listed(effectList);
  ASSERT_EQ(all.size(), 3u);
  // The copies stand ahead of the thrower in the list, so the original is last.
  EXPECT_EQ(all[2], b);
  for (int i = 0; i < 2; ++i) {
    Ball* copy = static_cast<Ball*>(all[i]);
    // The copies get two thirds and one third of the final speed. The comparison below is exact,
    // so these must be the very float values the ball multiplies by.
    const float f = i == 0 ? 0.6666667f : 0.33333334f;
    EXPECT_EQ(copy->shotType(), SHOT_PLAIN);
    EXPECT_EQ(copy->launched, 1);
    EXPECT_EQ(copy->inSling, 0);
    EXPECT_EQ(copy->x, b->x);
    EXPECT_EQ(copy->y, b->y);
    EXPECT_EQ(copy->vy, b->vy * f);
  }
  EXPECT_EQ(b->dead, 0);
}

TEST_F(BallTest, ShotgunFansSevenPelletsUpdatedInTheSameFrame) {
  Ball* b = letGo(SHOT_SHOTGUN, 0, 100);
  // Ten updates by hand bring the ball to the brink, as a plain ball dragged 100 down leaves on
  // the 11th. That one has to be a pass, because only a pass also updates the pellets and removes
  // the spent ball.
  for (int n = 0; n < 10; ++n) b->update();
  ASSERT_EQ(b->inSling, 1);
  runPass(effectList);  // the 11th update: it leaves, the pellets move at once
  std::vector<GameObject*> pellets = listed(effectList);
  ASSERT_EQ(pellets.size(), 7u);  // the shotgun ball itself is spent and gone
  const Ball* mid = static_cast<Ball*>(pellets[3]);
  for (int k = 0; k < 7; ++k) {
    const Ball* p = static_cast<Ball*>(pellets[k]);
    // The fan is symmetrical about pellet 3: pellets k and 6 - k have opposite vx and equal vy.
    // For k = 3 this compares the middle pellet with itself, which forces its vx to about 0.
    const Ball* mirror = static_cast<Ball*>(pellets[6 - k]);
    EXPECT_EQ(p->shotType(), SHOT_X_SHOT);
    EXPECT_LT(p->vy, 0.0f);
    EXPECT_NEAR(p->vx, -mirror->vx, 1e-4);
    EXPECT_NEAR(p->vy, mirror->vy, 1e-4);
    // Moved once already, from the point where the shotgun ball left.
    EXPECT_NEAR(p->y - p->vy, mid->y - mid->vy, 1e-3);
    EXPECT_NEAR(std::hypot(p->vx, p->vy), std::hypot(mid->vx, mid->vy), 1e-3);
  }
  EXPECT_LT(static_cast<const Ball*>(pellets[0])->vx, 0.0f);
  // The angle is measured from straight up, hence -vy, as y grows downwards. Neighbouring pellets
  // are pi / 30 (6 degrees) apart, so the last one is three steps, or 18 degrees, to the right.
  EXPECT_NEAR(std::atan2(static_cast<const Ball*>(pellets[6])->vx,
                         -static_cast<const Ball*>(pellets[6])->vy),
              3 * 3.1415927 / 30, 1e-3);
}

TEST_F(BallTest, FreezerFreezesEveryMovingShipItPasses) {
  LineEmitter* red = roomy(redSparks);
  StandardShip* a = ship(100, 100);
  StandardShip* c = ship(104, 100);
  // The ball lies between the two ships and touches both, so one update has to deal with every
  // contact and not stop at the first.
  Ball* b = flying(SHOT_FREEZER, 102, 100, 0, -1);
  b->update();
  EXPECT_EQ(a->speed, 0.0f);
  EXPECT_EQ(c->speed, 0.0f);
  EXPECT_EQ(a->dead + c->dead, 0);
  // Two ships give four hits: a freeze counts double, unlike the single hit of a kill.
  EXPECT_EQ(shotHits, 4);
  EXPECT_EQ(sounds(), (std::vector<int>{SOUND_FREEZE, SOUND_FREEZE}));
  EXPECT_EQ(b->dead, 0);
  EXPECT_EQ(red->liveCount(), 80);

  // Over ships already frozen it does nothing at all.
  b->y = 100;
  passTime();
  b->update();
  EXPECT_EQ(shotHits, 4);
  EXPECT_EQ(red->liveCount(), 80);
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(b->dead, 0);
}

TEST_F(BallTest, MassiveGoesThroughShipsButStopsOnArmor) {
  // All three ships overlap the ball at once, so a single update must kill them all.
  StandardShip* s[3] = {ship(100, 100), ship(103, 102), ship(98, 97)};
  Ball* b = flying(SHOT_MASSIVE, 100, 100, 0, -3);
  b->update();
  for (StandardShip* one : s) EXPECT_EQ(one->dead, 1);
  EXPECT_EQ(b->dead, 0);
  EXPECT_EQ(shotHits, 3);

  ArmoredShip* big = place(new ArmoredShip(9), 100, 50);
  b->y = 50;
  b->update();
  // One hit point is gone from the 23 that a level-9 armored ship starts with. Armor that survives
  // still uses up the ball.
  EXPECT_EQ(big->hitPoints, 22);
  EXPECT_EQ(big->dead, 0);
  EXPECT_EQ(b->dead, 1);
}

TEST_F(BallTest, PlainBallKillsLastHitPointOfAnArmoredShip) {
  LineEmitter* green = roomy(greenSparks);
  LineEmitter* red = roomy(redSparks);
  ArmoredShip* big = place(new ArmoredShip(0), 100, 100);
  // Set by hand so that a single hit takes the last point.
  big->hitPoints = 1;
  Ball* b = flying(SHOT_PLAIN, 100, 100, 0, -3);
  b->update();
  // The hit is heard before the explosion, and the comparison depends on that order.
  EXPECT_EQ(sounds(), (std::vector<int>{SOUND_HIT, SOUND_EXPLOSION}));
  EXPECT_EQ(big->dead, 1);
  EXPECT_EQ(b->dead, 1);
  EXPECT_EQ(shotHits, 1);
  EXPECT_EQ(red->liveCount(), 30);
  // Three bursts of 40, at (+30, -20), (-20, +25) and (-10, -10) from the ship's centre. Together
  // they exceed the usual capacity of 100 of greenSparks, so the count needs the roomy emitter.
  EXPECT_EQ(green->liveCount(), 120);
  EXPECT_EQ(sparksAt(*green, 130, 80), 40);
  EXPECT_EQ(sparksAt(*green, 80, 125), 40);
  EXPECT_EQ(sparksAt(*green, 90, 90), 40);
}

TEST_F(BallTest, FragBurstsIntoEightFragmentsThatActNextFrame) {
  struct {
    bool armoredTarget;
  } cases[] = {{false}, {true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.armoredTarget ? "armored" : "standard");
    emptyList(targetList);
    emptyList(effectList);
    // The casts give both branches of the conditional one common type.
    EnemyShip* target = c.armoredTarget
                            ? static_cast<EnemyShip*>(place(new ArmoredShip(9), 100, 100))
                            : static_cast<EnemyShip*>(ship(100, 100));
    Ball* b = flying(SHOT_FRAG, 100, 100, 0, -3);
    // This pass takes the FRAG ball off the list, so b is not used for anything after it.
    runPass(effectList);
    std::vector<GameObject*> frags = listed(effectList);
    ASSERT_EQ(frags.size(), 8u);  // the FRAG ball is spent and removed
    for (int j = 0; j < 8; ++j) {
      const Ball* f = static_cast<Ball*>(frags[j]);
      EXPECT_EQ(f->shotType(), SHOT_X_FRAG);
      EXPECT_EQ(f->x, 100.0f);  // not updated in the frame of the burst
      EXPECT_EQ(f->y, 100.0f);
      // Fragments leave at speed 4 in steps of 45 degrees, clockwise from straight up: j = 0 gives
      // (0, -4) and j = 2 gives (4, 0).
      EXPECT_NEAR(f->vx, 4 * std::sin(j * 3.1415927 / 4), 1e-5);
      EXPECT_NEAR(f->vy, -4 * std::cos(j * 3.1415927 / 4), 1e-5);
    }
    // The burst itself does no damage. That comes in the next pass, when all eight fragments still
    // start on the target and each takes one hit point.
    EXPECT_EQ(target->dead, 0);
    (void)b;
    runPass(effectList);
    if (c.armoredTarget) {
      EXPECT_EQ(target->hitPoints, 23 - 8);
    } else {
      EXPECT_EQ(target->dead, 1);
    }
  }
}

TEST_F(BallTest, NukeAndExplosiveLeaveTheShipToTheirRing) {
  struct {
    int type;
    int maxRadius;
    std::vector<int> sounds;
  } cases[] = {{SHOT_NUKE, 500, {SOUND_DETONATION}}, {SHOT_EXPLOSIVE, 100, {}}};
  for (const auto& c : cases) {
    emptyList(targetList);
    emptyList(effectList);
    StandardShip* s = ship(100, 100);
    Ball* b = flying(c.type, 101, 102, 0, -3);
    // Called directly rather than through a pass, so the dead ball stays at index 0 and its ring
    // follows at index 1.
    b->update();
    EXPECT_EQ(b->dead, 1);
    EXPECT_EQ(s->dead, 0);
    std::vector<GameObject*> all = listed(effectList);
    ASSERT_EQ(all.size(), 2u);
    const DeathRing* ring = static_cast<DeathRing*>(all[1]);
    EXPECT_STREQ(ring->name, "GO_DEATH_RING");
    EXPECT_EQ(ring->maxRadius, c.maxRadius);
    EXPECT_EQ(ring->x, 101.0f);
    // The ring is centred where the ball stood when the update began: y is 102, not 102 - 3 = 99.
    EXPECT_EQ(ring->y, 102.0f);
    EXPECT_EQ(sounds(), c.sounds);
  }
}

// A fragment dies at the wall without counting as a miss, a pellet bounces without counting, and
// plain and MASSIVE balls bounce and count one miss each.
TEST_F(BallTest, SideWallsBounceAndCountMissesByType) {
  struct {
    const char* what;
    int type;
    float x, vx;
    int dead, missed;
  } cases[] = {
      {"plain, right wall", SHOT_PLAIN, 278.5f, 1, 0, 1},
      {"plain, left wall", SHOT_PLAIN, 9.5f, -1, 0, 1},
      {"fragment, right wall", SHOT_X_FRAG, 278.5f, 1, 1, 0},
      {"fragment, left wall", SHOT_X_FRAG, 9.5f, -1, 1, 0},
      {"pellet, right wall", SHOT_X_SHOT, 278.5f, 1, 0, 0},
      {"massive, left wall", SHOT_MASSIVE, 9.5f, -1, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    emptyList(effectList);
    shotsMissed = 0;
    passTime();
    sounds();
    Ball* b = flying(c.type, c.x, 300, c.vx, -1);
    b->update();
    EXPECT_EQ(b->dead, c.dead);
    EXPECT_EQ(shotsMissed, c.missed);
    EXPECT_EQ(b->vx, -c.vx);
    // The ball stays beyond the wall with its speed reversed: 278.5 becomes 279.5 with vx -1, and
    // the next move brings it back.
    EXPECT_EQ(b->x, c.x + c.vx);  // not moved back
    EXPECT_EQ(sounds(), std::vector<int>{SOUND_BOUNCE});
  }
}

// A type may count differently here than at the side walls: MASSIVE counts a miss there but none
// at the top.
TEST_F(BallTest, TopExitCountsAMissOnlyForSomeTypes) {
  const struct {
    int type;
    int missed;
  } cases[] = {{SHOT_PLAIN, 1},   {SHOT_NUKE, 1},   {SHOT_EXPLOSIVE, 1},
               {SHOT_ECHO, 1},    {SHOT_FRAG, 1},   {SHOT_MASSIVE, 0},
               {SHOT_FREEZER, 0}, {SHOT_X_FRAG, 0}, {SHOT_X_SHOT, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    shotsMissed = 0;
    // One move takes y from -19 to -21, past the point where a ball is removed.
    Ball* b = flying(c.type, 144, -19, 0, -2);
    b->update();
    EXPECT_EQ(b->dead, 1);
    EXPECT_EQ(shotsMissed, c.missed);
  }
}

TEST_F(BallTest, AnyBallCollectsACapsule) {
  const struct {
    int ballType;
    int capsuleType;
    // A NUKE capsule gives a single shot, the other types listed give five.
    int shotsLeft;
  } cases[] = {{SHOT_PLAIN, SHOT_NUKE, 1},
               {SHOT_PLAIN, SHOT_FRAG, 5},
               {SHOT_X_FRAG, SHOT_MASSIVE, 5},
               {SHOT_X_SHOT, SHOT_SHOTGUN, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ballType);
    emptyList(targetList);
    passTime();
    sounds();
    auto* capsule = new PowerUp(100, 200, c.capsuleType);
    targetList.append(capsule);
    Ball* b = flying(c.ballType, 110, 210, 0, -1);
    b->update();
    EXPECT_EQ(capsule->dead, 1);
    EXPECT_EQ(b->dead, 1);
    EXPECT_EQ(specialShotType, c.capsuleType);
    EXPECT_EQ(specialShotsLeft, c.shotsLeft);
    // Not reset between cases, so it also shows that no earlier capsule counted as a hit.
    EXPECT_EQ(shotHits, 0);
    EXPECT_EQ(sounds(), std::vector<int>{SOUND_PICKUP});
  }
}

TEST_F(BallTest, HorizontalSpeedIsClampedAfterTheMove) {
  Ball* b = flying(SHOT_PLAIN, 20, 300, 150, -1);
  b->update();
  // The whole 150 is travelled first (20 + 150 = 170), and only the speed kept for the next update
  // is cut to 144. Both balls end well inside the walls, so no bounce changes the sign.
  EXPECT_EQ(b->x, 170.0f);
  EXPECT_EQ(b->vx, 144.0f);
  Ball* left = flying(SHOT_PLAIN, 200, 300, -150, -1);
  left->update();
  EXPECT_EQ(left->vx, -144.0f);
}

// Half-size is 5 for a plain ball and 2 for a fragment, and the edges are cut to whole numbers:
// 100.5 - 5 = 95.5 gives 95, and 100.5 + 2 = 102.5 gives 102.
TEST_F(BallTest, BoundsDependOnTheType) {
  Ball plain(SHOT_PLAIN);
  Ball frag(SHOT_X_FRAG);
  plain.x = frag.x = 100.5f;
  plain.y = frag.y = 50.5f;
  ClosedRect r;
  plain.getBounds(r);
  EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}),
            (std::vector<int>{95, 45, 105, 55}));
  frag.getBounds(r);
  EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}),
            (std::vector<int>{98, 48, 102, 52}));
}

TEST_F(BallTest, DrawsTheElasticWhileInTheSling) {
  // No sprite files here: only the elastic is drawn, and the pen is given back.
  Pen mine(rgb(1, 2, 3));
  canvas_.selectPen(&mine);
  Ball b(SHOT_PLAIN);
  b.y = 520;
  b.draw(canvas_);
  // selectPen returns the pen selected until now, so getting mine back proves that draw() restored
  // it.
  EXPECT_EQ(canvas_.selectPen(nullptr), &mine);
  const Colour yellow = rgb(255, 255, 0);
  // The elastic runs from the left edge at the rest height, 460.8 cut to 460, down to the ball at
  // (144, 520) and on to the right edge.
  EXPECT_EQ(canvas_.pixel(0, 460), yellow);
  EXPECT_EQ(canvas_.pixel(144, 520), yellow);
  const HalfOpenRect box = markedBox();
  EXPECT_LE(box.left, 0);
  // The right side of a half-open box is exclusive, so 288 means that column 287 was marked.
  EXPECT_GE(box.right, 288);

  canvas_.fill(0);
  b.inSling = 0;
  b.draw(canvas_);
  EXPECT_EQ(countPixels(yellow), 0);
}

}  // namespace
