// Ship hulls from seeds, bounds, the seed chain, speeds, hit points,
// movement under time stop and time warp, the damage sparks, and the held
// hull pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "enemies/armored_ship.h"
#include "enemies/hull_tables.h"
#include "enemies/standard_ship.h"
#include "engine/random.h"
#include "unit/support/object_fixture.h"

namespace {

using EnemyShipTest = ObjectTest;

// A bare ship for hull tests.
class TestShip : public EnemyShip {
 public:
  TestShip() : EnemyShip(0) {}
  // Does nothing, so a test ship stays exactly where its test puts it.
  void update() override {}
};

TEST_F(EnemyShipTest, HullFromSeedZero) {
  // Moves the generator to an arbitrary state first: the hull must depend on its own seed and not
  // on earlier draws.
  seedRandom(12345);  // whatever the game did before
  nextRandom();
  TestShip ship;
  ship.generateHull(0, 10, 20, 0);
  ASSERT_EQ(ship.hullPoints.size(), 20u);
  // Each row is penDown, x, y.
  const int expected[3][3] = {{3, 9, 8}, {2, 5, 7}, {0, 5, 0}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ship.hullPoints[i].penDown, expected[i][0]) << i;
    EXPECT_EQ(ship.hullPoints[i].x, expected[i][1]) << i;
    EXPECT_EQ(ship.hullPoints[i].y, expected[i][2]) << i;
  }
  // The first point is (9, 8), so its distance is the root of 81 + 64 = 145. The angle is atan2(x,
  // -y), which is zero for a point straight above the centre, as y grows downwards.
  EXPECT_NEAR(ship.hullPoints[0].distance, std::sqrt(145.0f), 1e-5);
  EXPECT_NEAR(ship.hullPoints[0].angle, std::atan2(9.0f, -8.0f), 1e-5);

  TestShip again;
  again.generateHull(0, 10, 20, 0);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(again.hullPoints[i].x, ship.hullPoints[i].x);
    EXPECT_EQ(again.hullPoints[i].y, ship.hullPoints[i].y);
    EXPECT_EQ(again.hullPoints[i].penDown, ship.hullPoints[i].penDown);
  }
}

TEST_F(EnemyShipTest, InnerPointsCountAndRadius) {
  const struct { int radius, points, inner; } cases[] = {{10, 20, 5}, {20, 30, 7}};
  for (const auto& c : cases) {
    TestShip ship;
    ship.generateHull(7, c.radius, c.points, 1);
    EXPECT_EQ(ship.hullPointCount, c.points);
    EXPECT_EQ(ship.innerPointCount, c.inner);
    EXPECT_EQ(ship.radius, c.radius);
    EXPECT_EQ(ship.flipped, 1);
    ASSERT_EQ(ship.innerPoints.size(), static_cast<size_t>(c.inner));
    // Inner points keep 3 short of the radius. With radius 10, x runs from 0 to 6 and y from -7 to
    // 6; x is never negative because the drawing mirrors each point to the other side.
    const int r = c.radius - 3;
    for (const HullPoint& p : ship.innerPoints) {
      EXPECT_GE(p.x, 0);
      EXPECT_LT(p.x, r);
      EXPECT_GE(p.y, -r);
      EXPECT_LT(p.y, r);
      EXPECT_LE(p.penDown, 4);
    }
  }
}

// With radius 10 the reach is 15, and truncation is towards zero: 100.7 - 15 = 85.7 gives 85,
// while -15.5 - 15 = -30.5 gives -30 and not -31, and -15.5 + 15 = -0.5 gives 0.
TEST_F(EnemyShipTest, BoundsAreOneAndAHalfRadiiTruncated) {
  const struct {
    float x, y;
    ClosedRect expected;
  } cases[] = {{100.7f, 50.2f, {85, 35, 115, 65}}, {100.0f, -15.5f, {85, -30, 115, 0}}};
  for (const auto& c : cases) {
    TestShip ship;
    // No hull is generated: the bounds come from the radius and the position alone.
    ship.radius = 10;
    ship.x = c.x;
    ship.y = c.y;
    ClosedRect r;
    ship.getBounds(r);
    EXPECT_EQ(
        (std::vector<int>{r.left, r.top, r.right, r.bottom}),
        (std::vector<int>{c.expected.left, c.expected.top, c.expected.right, c.expected.bottom}));
  }
}

TEST_F(EnemyShipTest, DrawHullStaysInsideItsBoundsAndGivesThePenBack) {
  StandardShip ship(10);
  ship.x = 100;
  ship.y = 100;
  Pen outer(rgb(255, 0, 0));
  Pen inner(rgb(0, 255, 0));
  Pen mine(rgb(1, 2, 3));
  canvas_.selectPen(&mine);
  ship.drawHull(canvas_, &outer, &inner);
  // selectPen returns the pen selected until then, which shows what drawHull left behind.
  EXPECT_EQ(canvas_.selectPen(nullptr), &mine);
  // Both colours must appear, or the count of pixels outside would also be 0 for a ship that drew
  // nothing.
  EXPECT_GT(countPixels(outer.colour()), 0);
  EXPECT_GT(countPixels(inner.colour()), 0);
  int outside = 0;
  for (int y = 0; y < 576; ++y)
    for (int x = 0; x < 288; ++x)
      if (canvas_.pixel(x, y) != 0 && (x < 85 || x > 115 || y < 85 || y > 115)) ++outside;
  EXPECT_EQ(outside, 0);
  // This box is half-open and ends at pixel 114, whereas the loop above still accepts 115.
  EXPECT_EQ(markedBox(), (HalfOpenRect{85, 85, 115, 115}));
}

// Each ship seeds the generator with hullSeed and keeps the first draw as the new hullSeed, so
// next comes from 4242 and afterThat from next.
TEST_F(EnemyShipTest, EveryHullAdvancesTheSeedChain) {
  hullSeed = 4242;
  seedRandom(4242);
  const int next = nextRandom();
  seedRandom(next);
  const int afterThat = nextRandom();

  StandardShip first(5);
  EXPECT_EQ(hullSeed, next);
  StandardShip second(5);
  EXPECT_EQ(hullSeed, afterThat);
  // The game's draws go on from the chain, not from the table seed.
  const std::uint32_t state = randomState();
  // Repeats the second ship's step of the chain: seed with next, draw once. The states match only
  // if the ship drew its hull before that step, and the state had to be saved first because
  // seeding replaces it.
  seedRandom(next);
  nextRandom();
  EXPECT_EQ(state, randomState());
  // Same row, same shape.
  for (size_t i = 0; i < first.hullPoints.size(); ++i)
    EXPECT_EQ(first.hullPoints[i].x, second.hullPoints[i].x);
}

// The heading is half a turn, so the vertex lands 5 to either side and 3 above the centre: 100.5 -
// 5 = 95.5 gives column 95, 105.5 gives 105, and 97.5 gives row 97. Flipped, it is 3 below, at
// 103.5, row 103.
TEST_F(EnemyShipTest, HullIsDrawnMirroredAndFlipped) {
  // One vertex at (5, 3) reached without drawing, then a line back to the
  // centre: the vertex's pixel is the start of that line.
  const struct {
    int flipped;
    int y;
  } cases[] = {{0, 97}, {1, 103}};
  for (const auto& c : cases) {
    canvas_.fill(0);
    TestShip ship;
    ship.heading = 3.1415927f;
    ship.flipped = c.flipped;
    // The half pixel keeps small errors of the sine and cosine from pushing a vertex over a
    // pixel's edge.
    ship.x = 100.5f;
    ship.y = 100.5f;
    HullPoint p;
    p.penDown = 0;
    p.x = 5;
    p.y = 3;
    p.angle = std::atan2(5.0f, -3.0f);
    p.distance = std::sqrt(34.0f);
    HullPoint centre;
    centre.penDown = 1;
    ship.hullPoints = {p, centre};
    Pen outer(rgb(255, 0, 0));
    ship.drawHull(canvas_, &outer, &outer);
    EXPECT_EQ(canvas_.pixel(95, c.y), outer.colour()) << c.flipped;
    EXPECT_EQ(canvas_.pixel(105, c.y), outer.colour()) << c.flipped;
    // 200 - y is the row of the other case, 103 for 97, which must stay empty.
    EXPECT_EQ(canvas_.pixel(95, 200 - c.y), 0u) << c.flipped;
  }
}

// The cases fit 0.2 + 0.14 * level: 0.2 + 1.4 = 1.6 at level 10 and 0.2 + 16.8 = 17 at level 120.
TEST_F(EnemyShipTest, StandardShipSpeedRisesWithTheLevel) {
  const struct {
    int level;
    float speed;
  } cases[] = {{0, 0.2f}, {10, 1.6f}, {120, 17.0f}};
  for (const auto& c : cases) {
    StandardShip ship(c.level);
    EXPECT_NEAR(ship.speed, c.speed, 1e-5) << c.level;
    EXPECT_EQ(ship.category, CAT_SHIP);
    EXPECT_EQ(ship.levelIndex(), c.level);
    EXPECT_EQ(ship.radius, 10);
    EXPECT_STREQ(ship.name, "GO_SHIP");
  }
}

// Over these levels only the hit points grow, from 5 to 23; speed and size stay the same.
TEST_F(EnemyShipTest, ArmoredShipHitPoints) {
  for (int i = 0; i < 10; ++i) {
    ArmoredShip ship(i);
    EXPECT_EQ(ship.hitPoints, 2 * i + 5);
    EXPECT_EQ(ship.maxHitPoints, 2 * i + 5);
    EXPECT_EQ(ship.speed, 0.2f);
    EXPECT_EQ(ship.radius, 20);
    EXPECT_EQ(ship.hullPointCount, 30);
    EXPECT_EQ(ship.category, CAT_ARMORED_SHIP);
  }
}

// Rows 0 to 9 hold the same seed and flip in both tables, so the shapes can differ only through
// what else each kind gives the generator, such as its radius.
TEST_F(EnemyShipTest, SameRowDiffersBetweenTheKinds) {
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(armoredShipHulls[i].seed, standardShipHulls[i].seed);
    EXPECT_EQ(armoredShipHulls[i].flipped, standardShipHulls[i].flipped);
  }
  StandardShip small(3);
  ArmoredShip big(3);
  bool differ = false;
  for (int i = 0; i < 20; ++i)
    differ |= small.hullPoints[i].x != big.hullPoints[i].x ||
              small.hullPoints[i].y != big.hullPoints[i].y;
  EXPECT_TRUE(differ);
  EXPECT_EQ(standardShipHulls[kStandardHullCount - 1].seed, 339);
}

// Time stop wins over time warp. A warp moves ships backwards at three times their speed, 0.2 * -3
// = -0.6, and a count of 2 is no faster than a count of 1.
TEST_F(EnemyShipTest, MovementUnderTimeStopAndTimeWarp) {
  const struct {
    int stop, warp;
    float dy;
  } cases[] = {{0, 0, 0.2f}, {1, 0, 0}, {1, 1, 0}, {0, 1, -0.6f}, {0, 2, -0.6f}};
  for (const auto& c : cases) {
    timeStopCount = c.stop;
    timeWarpCount = c.warp;
    StandardShip s(0);
    ArmoredShip a(0);
    s.y = a.y = 100;
    s.update();
    a.update();
    EXPECT_NEAR(s.y - 100, c.dy, 1e-5) << c.stop << c.warp;
    EXPECT_NEAR(a.y - 100, c.dy, 1e-5) << c.stop << c.warp;
  }
  // The counts are globals, so they are cleared before the ship without speed is tried in normal
  // time.
  timeStopCount = timeWarpCount = 0;
  StandardShip frozen(4);
  frozen.speed = 0;
  frozen.y = 50;
  frozen.update();
  EXPECT_EQ(frozen.y, 50.0f);
}

TEST_F(EnemyShipTest, DamagedArmoredShipTrailsOneSparkPerMissingPoint) {
  LineEmitter* sparks = roomy(damageSparks);
  // Level 9 gives 2 * 9 + 5 = 23 hit points, so 20 left means 3 sparks.
  ArmoredShip ship(9);
  ship.x = 100;
  ship.y = 200;
  ship.update();
  EXPECT_EQ(sparks->liveCount(), 0);
  ship.hitPoints = 20;
  ship.update();
  EXPECT_EQ(sparks->liveCount(), 3);
  for (const Particle& p : sparks->particles()) {
    // A slot with no life left holds no spark, and its position means nothing.
    if (p.life == 0) continue;
    // A spark starts up to 7 pixels from the ship on either axis. The upper limit for y is one
    // larger because the ship itself moves down a little with each update.
    EXPECT_GE(p.x, 93.0f);
    EXPECT_LE(p.x, 107.0f);
    EXPECT_GE(p.y, 193.0f);
    EXPECT_LE(p.y, 208.0f);
  }
  ship.hitPoints = -7;  // still moves and sparks in its last update
  ship.update();
  // 23 - (-7) = 30 new sparks join the 3 that are still alive, as the emitter has not been
  // advanced in between.
  EXPECT_EQ(sparks->liveCount(), 3 + 30);
}

TEST_F(EnemyShipTest, DamageSparksDrawYBeforeX) {
  LineEmitter* sparks = roomy(damageSparks);
  ArmoredShip ship(0);
  ship.x = 100;
  ship.y = 200;
  // One point short of the full 5 makes a single spark, so the last slot is the one to look at.
  ship.hitPoints = 4;
  // Must come after the ship is built, because its constructor reseeds the generator.
  seedRandom(1);  // draws 41, 18467, ...
  ship.update();
  // y offset from 41 mod 15 = 11, x offset from 18467 mod 15 = 2.
  const Particle& p = sparks->particles()[sparks->lastSlot()];
  // The position is cut to whole pixels: 11 + 200.2 - 7 gives 204 for y, and 2 + 100 - 7 gives 95
  // for x. Draws taken in the other order would swap the offsets 11 and 2.
  EXPECT_EQ(p.y, static_cast<float>(static_cast<int>(11 + ship.y - 7)));
  EXPECT_EQ(p.x, static_cast<float>(static_cast<int>(2 + ship.x - 7)));
}

// A ship draws a hull it has drawn before as a copied picture. Whatever
// changes between frames, the pixels must be those its lines would give now:
// each case changes one thing after the shape is held, and the ship is drawn
// against a fresh ship in the same state, which can only draw lines.
constexpr std::uint32_t kGround = 0x00203040;  // not black, so stale pixels show

// Held by pointer, so a case can replace or swap the pens without touching the ship.
struct Pens {
  const Pen* outer;
  const Pen* inner;
};

struct Change {
  const char* name;
  std::function<void(TestShip&, Pens&, Canvas&)> apply;
};

TEST_F(EnemyShipTest, AHeldShapeShowsTheLinesOfTheShipAsItIsNow) {
  // otherRed is a different object with the same colour as red: the pointer changes but the pixels
  // must not.
  const Pen red(rgb(255, 0, 0)), otherRed(rgb(255, 0, 0)), blue(rgb(0, 0, 255));
  const Pen green(rgb(0, 255, 0)), black(rgb(0, 0, 0));
  // The fractions matter because each vertex is cut to a pixel on its own. 100.3 + 0.45 = 100.75
  // keeps the ship's centre in pixel 100, yet some vertices may cross into the next column, so
  // moving the old picture would be wrong.
  const std::vector<Change> changes = {
      {"nothing", [](TestShip&, Pens&, Canvas&) {}},
      {"a whole pixel right", [](TestShip& s, Pens&, Canvas&) { s.x += 1.0f; }},
      {"a fraction of a pixel right", [](TestShip& s, Pens&, Canvas&) { s.x += 0.45f; }},
      {"a fraction of a pixel down", [](TestShip& s, Pens&, Canvas&) { s.y += 0.7f; }},
      {"turned a little", [](TestShip& s, Pens&, Canvas&) { s.heading += 0.05f; }},
      {"flipped", [](TestShip& s, Pens&, Canvas&) { s.flipped = 1; }},
      {"another outline colour", [&](TestShip&, Pens& p, Canvas&) { p.outer = &blue; }},
      {"another inner colour", [&](TestShip&, Pens& p, Canvas&) { p.inner = &blue; }},
      {"the pens swapped", [](TestShip&, Pens& p, Canvas&) { std::swap(p.outer, p.inner); }},
      {"another pen of the same colour", [&](TestShip&, Pens& p, Canvas&) { p.outer = &otherRed; }},
      {"a black pen", [&](TestShip&, Pens& p, Canvas&) { p.inner = &black; }},
      {"a new hull", [](TestShip& s, Pens&, Canvas&) { s.generateHull(77, 10, 20, 0); }},
      {"a larger hull", [](TestShip& s, Pens&, Canvas&) { s.generateHull(5, 20, 30, 1); }},
      {"partly off the surface",
       [](TestShip& s, Pens&, Canvas&) {
         // With a radius of 15 the hull now reaches past the left and top edges.
         s.x = 3.0f;
         s.y = -4.0f;
       }},
      {"clipped",
       [](TestShip& s, Pens&, Canvas& c) {
         // The clip starts at the ship's centre column, so the left half of the hull must not
         // appear.
         c.setClipRect(HalfOpenRect{static_cast<int>(s.x), 0, 288, 576});
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    TestShip ship;
    ship.generateHull(1234, 15, 24, 0);
    ship.x = 100.3f;
    ship.y = 200.6f;
    ship.heading = 3.0f;
    Pens pens{&red, &green};
    // Two frames of the same shape: the second is already the copied picture.
    for (int frame = 0; frame < 2; ++frame) {
      canvas_.fill(kGround);
      ship.drawHull(canvas_, pens.outer, pens.inner);
    }
    change.apply(ship, pens, canvas_);
    // Read after the change, since one of the cases sets it, and then given to the expected canvas
    // too.
    const HalfOpenRect clip = canvas_.clip();

    // The state is copied field by field, not by copying the ship, so that no held picture can
    // come along. A field that drawHull newly depends on must be added here.
    TestShip fresh;
    fresh.hullPoints = ship.hullPoints;
    fresh.innerPoints = ship.innerPoints;
    fresh.radius = ship.radius;
    fresh.x = ship.x;
    fresh.y = ship.y;
    fresh.heading = ship.heading;
    fresh.flipped = ship.flipped;
    SoftwareCanvas expected(canvas_.width(), canvas_.height());
    expected.fill(kGround);
    expected.setClipRect(clip);
    fresh.drawHull(expected, pens.outer, pens.inner);

    // The first frame after the change and the one after it, when an
    // unchanged shape is copied again.
    for (int frame = 0; frame < 2; ++frame) {
      canvas_.fill(kGround);
      ship.drawHull(canvas_, pens.outer, pens.inner);
      // Counted over the whole canvas and checked once, so a bad frame gives one message instead
      // of one for each pixel.
      int wrong = 0;
      for (int i = 0; i < canvas_.width() * canvas_.height(); ++i)
        wrong += canvas_.pixels()[i] != expected.pixels()[i] ? 1 : 0;
      EXPECT_EQ(wrong, 0) << "frame " << frame << " after the change";
    }
    // All cases share the canvas, so a clip left in place would cut the drawings of the next one.
    canvas_.resetClip();
  }
}

}  // namespace
