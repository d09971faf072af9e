#include "enemies/armored_ship.h"

#include <algorithm>

#include "enemies/hull_tables.h"
#include "engine/geometry.h"
#include "engine/random.h"
#include "play/play_globals.h"
#include "shots/sparks.h"

ArmoredShip::ArmoredShip(int index) : EnemyShip(index) {
  category = CAT_ARMORED_SHIP;
  speed = 0.2f;
  heading = kPi;
  const HullSeedEntry& row = armoredShipHulls[std::clamp(index, 0, kArmoredHullCount - 1)];
  generateHull(row.seed, 20, 30, row.flipped);
  advanceHullSeed();
  hitPoints = maxHitPoints = 2 * index + 5;
}

// A damaged ship trails one spark per missing hit point, scattered over a
// 15 x 15 square round its centre; the y offset is drawn before the x one.
void ArmoredShip::update() {
  move();
  if (hitPoints >= maxHitPoints) return;
  const int missing = maxHitPoints - hitPoints;
  for (int i = 0; i < missing; ++i) {
    const int r1 = nextRandom() % 15;
    const int sy = static_cast<int>(static_cast<float>(r1) + y - 7.0f);
    const int r2 = nextRandom() % 15;
    const int sx = static_cast<int>(static_cast<float>(r2) + x - 7.0f);
    burst(damageSparks, 1, sx, sy);
  }
}
