/*
 * Builds a ship's hull from a seed, draws it with its mirror image, and moves and damages the
 * ship. generateHull reseeds the shared random generator, so a constructor calls advanceHullSeed
 * after it to put the game's draws back on their own chain. drawHull turns the stored polar points
 * by the heading, reusing sines and cosines from earlier frames, and marks the bounds dirty.
 */
#include "enemies/enemy_ship.h"

#include <cstdint>

#include "engine/dirty_grid.h"
#include "engine/float_bits.h"
#include "engine/geometry.h"
#include "engine/portable_math.h"
#include "engine/random.h"
#include "engine/sound_player.h"
#include "play/play_globals.h"
#include "shots/sparks.h"

int hullSeed = 0;

void advanceHullSeed() {
  seedRandom(static_cast<std::uint32_t>(hullSeed));
  hullSeed = nextRandom();
}

namespace {

// Vertices in 0 <= x < r, -r <= y < r; drawn through their polar form so the
// whole figure turns with the heading.
void fillPoints(std::vector<HullPoint>& points, int count, int r) {
  points.assign(static_cast<std::size_t>(count), HullPoint{});
  for (HullPoint& p : points) {
    // The order of draws (pen, x, y) is part of the shape: changing it changes the hull every seed
    // gives. One value in five, 0, breaks the line.
    p.penDown = static_cast<std::uint8_t>(nextRandom() % 5);
    // With r = 20, x runs from 0 to 19 and y from -20 to 19. The guard avoids a remainder by zero
    // when the inner radius is not positive.
    p.x = r > 0 ? nextRandom() % r : 0;
    p.y = r > 0 ? nextRandom() % (2 * r) - r : 0;
    const float fx = static_cast<float>(p.x);
    const float fy = static_cast<float>(p.y);
    p.angle = angleToward(0.0f, 0.0f, fx, fy, 0.0f, 0.0f);
    p.distance = distance(0.0f, 0.0f, fx, fy);
  }
}

}  // namespace

EnemyShip::EnemyShip(int hullIndex) : GameObject(hullIndex, "GO_SHIP") {}

void EnemyShip::generateHull(int seed, int hullRadius, int pointCount, int flip) {
  seedRandom(static_cast<std::uint32_t>(seed));
  radius = hullRadius;
  hullPointCount = pointCount > 0 ? pointCount : 0;
  // 30 outer points give 7 inner ones; there is at least one even for an empty hull.
  innerPointCount = hullPointCount / 5 + 1;
  flipped = flip;
  fillPoints(hullPoints, hullPointCount, hullRadius);
  fillPoints(innerPoints, innerPointCount, hullRadius - 3);
}

ClosedRect& EnemyShip::getBounds(ClosedRect& r) {
  // A corner point lies up to about 1.42 radii from the centre, so 1.5 covers the hull at any
  // heading.
  const float half = static_cast<float>(radius) * 1.5f;
  return centredBounds(r, half, half);
}

// One polyline from the centre, broken where penDown is 0, then its mirror
// image about the vertical line through the centre.
void EnemyShip::drawHull(Canvas& canvas, const Pen* outerPen, const Pen* innerPen) {
  const float offset = flipped ? kPi : 0.0f;
  const int cx = static_cast<int>(x);
  const int cy = static_cast<int>(y);
  // One slot per vertex of each of the four passes.
  turns_.resize(2 * (hullPoints.size() + innerPoints.size()));
  outline_.vertices.clear();
  outline_.outerCount = hullPoints.size();
  std::size_t slot = 0;
  auto pass = [&](const std::vector<HullPoint>& points, bool mirrored) {
    for (const HullPoint& p : points) {
      const float a = mirrored ? heading - p.angle + offset : p.angle + heading + offset;
      const Turn& t = turn(slot++, a);
      // Truncated at the screen position before the centre is taken off: x = 10.6 plus 0.5 gives
      // 11 - 10 = 1, where truncating 0.5 alone would give 0.
      const int px = static_cast<int>(x + t.sin * p.distance);
      const int py = static_cast<int>(y - t.cos * p.distance);
      outline_.vertices.push_back(HullVertex{px - cx, py - cy, p.penDown != 0});
    }
  };
  // The passes keep one order, so that a slot meets the same vertex every frame and its stored
  // angle can match.
  pass(hullPoints, false);
  pass(hullPoints, true);
  pass(innerPoints, false);
  pass(innerPoints, true);
  if (!shape_.draw(canvas, cx, cy, outline_, outerPen, innerPen))
    traceHull(canvas, cx, cy, outline_, outerPen, innerPen);
  ClosedRect b;
  getBounds(b);
  dirtyGrid.markRect(b.left, b.top, b.right, b.bottom);
}

const EnemyShip::Turn& EnemyShip::turn(std::size_t slot, float angle) {
  Turn& t = turns_[slot];
  const std::uint32_t bits = floatBits(angle);
  // known is needed because a fresh slot's zero bits equal those of angle 0, whose cosine is 1,
  // not the stored 0.
  if (!t.known || t.angleBits != bits) {
    t.angleBits = bits;
    t.known = true;
    t.sin = portable::sin(angle);
    t.cos = portable::cos(angle);
  }
  return t;
}

// A time stop holds every ship; a time warp sends them back up at three times
// their speed.
void EnemyShip::move() {
  // The stop is tested first, so it wins when both effects run.
  if (timeStopCount != 0) return;
  if (timeWarpCount != 0)
    y = y - 3.0f * speed;
  else
    y = y + speed;
}

void EnemyShip::takeBlast(int sparks) {
  const int tx = static_cast<int>(x);
  const int ty = static_cast<int>(y);
  burst(redSparks, sparks, tx, ty);
  burst(orangeSparks, sparks, tx, ty);
  if (category == CAT_SHIP) {
    soundPlayer.play(SOUND_HIT);
    dead = 1;
  } else {
    // An armored ship with 11 points survives one blast with 1 left, without a sound, and dies at
    // the next with -9.
    hitPoints -= 10;
    if (hitPoints <= 0) {
      dead = 1;
      soundPlayer.play(SOUND_EXPLOSION);
    }
  }
}
