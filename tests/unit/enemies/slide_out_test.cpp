// Power tabs: the sliding timetable, every power on trigger, the four lasting
// effects, their drawing and the counters they hold.
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/armored_ship.h"
#include "enemies/mine.h"
#include "enemies/slide_out.h"
#include "enemies/standard_ship.h"
#include "engine/random.h"
#include "shots/ball.h"
#include "shots/death_ring.h"
#include "shots/smoke.h"
#include "unit/support/object_fixture.h"

namespace {

// Checks power tabs through their whole life: sliding in, waiting, being triggered by a ball,
// working as a lasting effect and sliding out. Most tests put a tab in targetList, run it for 60
// updates so that it is parked, and call activate directly with a ball that is in no list. Results
// are then read from the ships and balls, from what appears in effectList, or from the global time
// counters. Those counters are held by living tabs, so deleting a tab is part of what is tested.
class SlideOutTest : public ObjectTest {
 protected:
  // The list owns the tab, so emptyList deletes it. With frames left at 0 the tab is still at its
  // starting x of -100.
  SlideOut* tab(int side, float y, int power, int frames = 0) {
    auto* t = new SlideOut(side, y, power);
    targetList.append(t);
    for (int i = 0; i < frames; ++i) t->update();
    return t;
  }
  Ball* flying(float x, float y, float vx, float vy) {
    return ObjectTest::flying(SHOT_PLAIN, x, y, vx, vy);
  }
  // State of the generator after seeding with seed and drawing n values.
  static std::uint32_t stateAfter(std::uint32_t seed, int n) {
    // Reseeds the shared generator, so the state it had before the call is lost.
    seedRandom(seed);
    for (int i = 0; i < n; ++i) nextRandom();
    return randomState();
  }
};

// The slide covers span in 50 equal steps, so the first update already leaves 0.98 of it: 264.96 +
// 36.69 = 301.65 on the right. The tab is parked from frame 50 to 450 and is back at full span on
// frame 500. Frame 501 only marks it dead and does not move it.
TEST_F(SlideOutTest, SlidesInWaitsAndSlidesOut) {
  const struct {
    int side;
    float parkX, span;
  } cases[] = {{1, 264.96f, 37.44f}, {-1, 23.04f, -37.44f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.side);
    SlideOut t(c.side, 150, POWER_FRAG);
    EXPECT_EQ(t.x, -100.0f);
    t.update();
    EXPECT_NEAR(t.x, c.parkX + 0.98f * c.span, 1e-3);
    for (int f = 2; f <= 50; ++f) t.update();
    EXPECT_NEAR(t.x, c.parkX, 1e-4);
    for (int f = 51; f <= 450; ++f) t.update();
    EXPECT_NEAR(t.x, c.parkX, 1e-4);
    for (int f = 451; f <= 500; ++f) t.update();
    EXPECT_NEAR(t.x, c.parkX + c.span, 1e-3);
    EXPECT_EQ(t.dead, 0);
    const float last = t.x;
    t.update();
    EXPECT_EQ(t.frame, 501);
    EXPECT_EQ(t.dead, 1);
    EXPECT_EQ(t.x, last);
  }
}

// The limit is strict, so a distance of 5.0 survives and 4.9 does not. Only the height counts
// here: the ships stand far left of the tab, which is parked at x 264.96. The armoured ship starts
// with 23 hit points and still dies in a single update.
TEST_F(SlideOutTest, BarrierKillsWhatIsWithinFivePixelsOfItsLine) {
  SlideOut* barrier = tab(1, 200, POWER_BARRIER, 60);
  Ball trigger(SHOT_PLAIN);
  EXPECT_EQ(barrier->activate(trigger), 1);
  EXPECT_EQ(barrier->power, ACTIVE_BARRIER);
  StandardShip* above = place(new StandardShip(0), 50, 195.0f);   // 5.0 away
  StandardShip* below = place(new StandardShip(0), 60, 205.0f);   // 5.0 away
  StandardShip* inside = place(new StandardShip(0), 70, 195.1f);  // 4.9 away
  ArmoredShip* armor = place(new ArmoredShip(9), 80, 204.0f);
  Ball* ball = flying(100, 202, 0, -3);
  auto* resting = new Ball(SHOT_PLAIN);
  resting->y = 200;
  effectList.append(resting);
  barrier->update();
  EXPECT_EQ(above->dead, 0);
  EXPECT_EQ(below->dead, 0);
  EXPECT_EQ(inside->dead, 1);
  EXPECT_EQ(armor->dead, 1);
  EXPECT_EQ(ball->dead, 1);
  EXPECT_EQ(resting->dead, 0);  // still in the sling
}

// The list has one cursor, shared by every walk over it. An effect that goes through targetList
// inside its own update moves that cursor, so it must put it back, or the outer walk would skip or
// repeat objects.
TEST_F(SlideOutTest, EffectsPutTheListCursorBackOnTheTab) {
  // The play mode walks targetList and goes on with next() after each update.
  for (int power : {POWER_BARRIER, POWER_BLACKHOLE}) {
    SCOPED_TRACE(power);
    emptyList(targetList);
    StandardShip* first = place(new StandardShip(0), 20, 400);
    SlideOut* t = tab(1, 100, power, 60);
    Ball trigger(SHOT_PLAIN);
    t->activate(trigger);
    // Added after the tab, so that the outer walk still has something to reach once the effect has
    // run.
    StandardShip* last = place(new StandardShip(0), 20, 500);
    std::vector<GameObject*> visited;
    for (NamedObject* o = targetList.first(); o; o = targetList.next()) {
      GameObject* g = static_cast<GameObject*>(o);
      visited.push_back(g);
      if (visited.size() > 10) break;  // the walk would never end
      g->update();
    }
    EXPECT_EQ(visited, (std::vector<GameObject*>{first, t, last}));
  }
}

// Ships are moved by 20 / d: 2.02 pixels at 9.9 and 0.2 at 100. A flying ball keeps its place but
// gains speed towards the hole, 70 / 50 = 1.4 here. The near ship is both pulled and killed.
TEST_F(SlideOutTest, BlackHoleKillsNearItsCentreAndPullsEverything) {
  SlideOut* hole = tab(1, 200, POWER_BLACKHOLE, 60);
  Ball trigger(SHOT_PLAIN);
  hole->activate(trigger);
  const float hx = hole->x;
  StandardShip* close = place(new StandardShip(0), hx, 200 + 9.9f);
  StandardShip* far = place(new StandardShip(0), hx + 100, 200);
  Ball* ball = flying(hx - 50, 200, 0, -3);
  hole->update();  // parked: x does not change
  EXPECT_EQ(close->dead, 1);
  EXPECT_NEAR(close->y, 200 + 9.9f - 20 / 9.9f, 1e-3);
  EXPECT_EQ(far->dead, 0);
  EXPECT_NEAR(far->x, hx + 100 - 0.2f, 1e-4);
  EXPECT_EQ(ball->dead, 0);
  EXPECT_NEAR(ball->vx, 70 / 50.0f, 1e-4);
  EXPECT_NEAR(ball->vy, -3.0f, 1e-4);
}

// The real distance is 0.5, which would give a pull of 40. Raising d to 1 limits it to 20 and also
// keeps a distance of zero from being divided by.
TEST_F(SlideOutTest, ShipOnTheHoleItselfIsPulledAsIfOnePixelAway) {
  SlideOut* hole = tab(1, 200, POWER_BLACKHOLE, 60);
  Ball trigger(SHOT_PLAIN);
  hole->activate(trigger);
  StandardShip* s = place(new StandardShip(0), hole->x, 200.5f);
  hole->update();
  EXPECT_EQ(s->dead, 1);
  EXPECT_NEAR(s->y, 200.5f - 20.0f, 1e-3);  // 20 / d with d raised to 1
}

// The time stop is a count and not a flag, so one tab ending does not release ships that another
// still holds. A refused second trigger must not raise the count, as each tab gives back only one
// when deleted.
TEST_F(SlideOutTest, TwoTimeStopsHoldShipsUntilBothHaveEnded) {
  SlideOut* a = tab(1, 150, POWER_TIMESTOP, 60);
  SlideOut* b = tab(-1, 250, POWER_TIMESTOP, 60);
  Ball trigger(SHOT_PLAIN);
  EXPECT_EQ(a->activate(trigger), 1);
  EXPECT_EQ(b->activate(trigger), 1);
  EXPECT_EQ(timeStopCount, 2);
  EXPECT_EQ(a->activate(trigger), 0);  // an active effect cannot be triggered again
  EXPECT_EQ(timeStopCount, 2);
  // Removing only unlinks the tab, so it has to be deleted separately; emptyList below does both.
  targetList.remove(a);
  delete a;
  EXPECT_EQ(timeStopCount, 1);
  emptyList(targetList);  // as when a game ends
  EXPECT_EQ(timeStopCount, 0);
}

// Triggering does not restart the timetable. The tab has used 400 frames and dies on frame 501, so
// 101 passes remain, and the last of them also removes it and releases the count.
TEST_F(SlideOutTest, TimeStopLastsUntilTheTabIsRemoved) {
  SlideOut* t = tab(1, 150, POWER_TIMESTOP, 400);
  Ball trigger(SHOT_PLAIN);
  t->activate(trigger);
  int frames = 0;
  while (targetList.first() && frames < 1000) {
    runPass(targetList);
    ++frames;
    if (targetList.first()) {
      EXPECT_EQ(timeStopCount, 1);
    }
  }
  EXPECT_EQ(frames, 101);
  EXPECT_EQ(timeStopCount, 0);
}

TEST_F(SlideOutTest, TimeWarpHoldsItsCountAndPlaysItsSound) {
  SlideOut* t = tab(1, 150, POWER_TIMEWARP, 60);
  Ball trigger(SHOT_PLAIN);
  EXPECT_EQ(t->activate(trigger), 1);
  EXPECT_EQ(t->power, ACTIVE_TIMEWARP);
  EXPECT_EQ(timeWarpCount, 1);
  EXPECT_EQ(sounds(), std::vector<int>{SOUND_TIMEWARP});
  emptyList(targetList);
  EXPECT_EQ(timeWarpCount, 0);
}

// The new speed is the length of the old velocity, sqrt(9 + 16) = 5, all of it along x. The result
// is 0 although the tab is used up, as the ball flies on.
TEST_F(SlideOutTest, LBendTurnsTheBallRightAtTheSameSpeed) {
  SlideOut* t = tab(1, 150, POWER_L_BEND, 60);
  Ball b(SHOT_PLAIN);
  b.vx = -3;
  b.vy = -4;
  EXPECT_EQ(t->activate(b), 0);
  EXPECT_EQ(b.vx, 5.0f);
  EXPECT_EQ(b.vy, 0.0f);
  EXPECT_EQ(t->dead, 1);
}

TEST_F(SlideOutTest, NukeLeavesARingOfFiveHundred) {
  SlideOut* t = tab(1, 150, POWER_NUKE, 60);
  Ball b(SHOT_PLAIN);
  EXPECT_EQ(t->activate(b), 1);
  EXPECT_EQ(t->dead, 1);
  std::vector<GameObject*> all = listed(effectList);
  ASSERT_EQ(all.size(), 1u);
  const DeathRing* ring = static_cast<DeathRing*>(all[0]);
  EXPECT_EQ(ring->maxRadius, 500);
  EXPECT_EQ(ring->x, t->x);
  EXPECT_EQ(ring->y, 150.0f);
  EXPECT_EQ(sounds(), std::vector<int>{SOUND_DETONATION});
}

// All three samples have speed 4, since 4 * cos 45 = 2.828. They fit a quarter circle centred on
// straight left, with index 5 in the middle of the 11 pieces.
TEST_F(SlideOutTest, FragFromTheRightFansOutLeftwards) {
  SlideOut* t = tab(1, 150, POWER_FRAG, 60);
  Ball b(SHOT_PLAIN);
  EXPECT_EQ(t->activate(b), 1);
  std::vector<GameObject*> frags = listed(effectList);
  ASSERT_EQ(frags.size(), 11u);
  const struct {
    int index;
    float vx, vy;
  } expected[] = {{0, -2.828f, 2.828f}, {5, -4.0f, 0.0f}, {10, -2.828f, -2.828f}};
  for (const auto& e : expected) {
    const Ball* f = static_cast<Ball*>(frags[e.index]);
    EXPECT_EQ(f->shotType(), SHOT_X_FRAG);
    EXPECT_EQ(f->launched, 1);
    EXPECT_EQ(f->inSling, 0);
    EXPECT_NEAR(f->vx, e.vx, 1e-3) << e.index;
    EXPECT_NEAR(f->vy, e.vy, 1e-3) << e.index;
  }
  EXPECT_EQ(sounds(), std::vector<int>{SOUND_HIT});
}

TEST_F(SlideOutTest, SmokeAndMinesTakeOneDrawEach) {
  const struct {
    int power;
    size_t count;
  } cases[] = {{POWER_SMOKE, 6}, {POWER_MINES, 11}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.power);
    emptyList(effectList);
    SlideOut* t = tab(-1, 150, c.power, 60);
    // Seeded after the tab is built, so that the first draw made by activate is 41.
    seedRandom(1);  // draws 41, 18467, ...
    Ball b(SHOT_PLAIN);
    EXPECT_EQ(t->activate(b), 1);
    EXPECT_EQ(randomState(), stateAfter(1, static_cast<int>(c.count)));
    std::vector<GameObject*> made = listed(effectList);
    ASSERT_EQ(made.size(), c.count);
    // From the left side they go right, 1 to 6 pixels a frame.
    const float firstVx =
        c.power == POWER_SMOKE ? static_cast<Smoke*>(made[0])->vx : static_cast<Mine*>(made[0])->vx;
    const float firstVy =
        c.power == POWER_SMOKE ? static_cast<Smoke*>(made[0])->vy : static_cast<Mine*>(made[0])->vy;
    // The draw is scaled onto the range and moved up by 1: 41 gives about 1.0063.
    EXPECT_NEAR(firstVx, 41 * 0.00015259255f + 1, 1e-5);
    EXPECT_NEAR(firstVy, c.power == POWER_SMOKE ? 0.0f : -2.828f, 1e-3);
  }
}

// Two updates are needed: sparks given only on the first contact would fall short of 80.
TEST_F(SlideOutTest, ActiveEffectLetsTheBallPassWithSparksEveryFrame) {
  LineEmitter* orange = roomy(orangeSparks);
  SlideOut* t = tab(1, 150, POWER_TIMESTOP, 60);
  Ball trigger(SHOT_PLAIN);
  t->activate(trigger);
  Ball* b = flying(t->x, 160, 0, -1);
  b->update();
  b->update();
  EXPECT_EQ(b->dead, 0);
  EXPECT_EQ(orange->liveCount(), 80);
}

TEST_F(SlideOutTest, WaitingTabDrawsArcsAndNameWithoutRandomDraws) {
  SlideOut* t = tab(1, 150, POWER_MINES, 60);
  seedRandom(7);
  t->draw(canvas_);
  // The state right after seeding is the seed itself, so 7 means that nothing was drawn.
  EXPECT_EQ(randomState(), 7u);
  EXPECT_GT(countPixels(rgb(255, 0, 0)), 0);
  EXPECT_GT(countPixels(rgb(255, 255, 0)), 0);
}

// At frame 460 the tab is already sliding out. Draw does not advance the frame, so all 30 calls
// show the same moment and differ only by their random value. The line must show in some of them
// but not in all.
TEST_F(SlideOutTest, BarrierTakesOneDrawPerDrawCall) {
  SlideOut* t = tab(1, 150, POWER_BARRIER, 460);
  Ball trigger(SHOT_PLAIN);
  t->activate(trigger);
  seedRandom(3);
  int drawn = 0;
  for (int i = 1; i <= 30; ++i) {
    canvas_.fill(0);
    t->draw(canvas_);
    EXPECT_EQ(randomState(), stateAfter(3, i));  // leaves the generator where it was
    const Colour c = canvas_.pixel(100, 150);
    EXPECT_NE(c, rgb(0, 255, 0));  // after frame 450 only the dark line
    if (c == rgb(0, 128, 0)) ++drawn;
  }
  EXPECT_GT(drawn, 0);
  EXPECT_LT(drawn, 30);
}

// The ship stands exactly where the tab parks, so for the last 50 updates they share one spot. The
// unchanged x shows that there is no pull before the trigger either.
TEST_F(SlideOutTest, UntriggeredTabHarmsNothing) {
  StandardShip* s = place(new StandardShip(0), 264.96f, 150);
  SlideOut* t = tab(1, 150, POWER_BLACKHOLE);
  for (int i = 0; i < 100; ++i) t->update();
  EXPECT_EQ(s->dead, 0);
  EXPECT_EQ(s->x, 264.96f);
}

}  // namespace
