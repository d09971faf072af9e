/*
 * A ship's level index sets its speed and picks its hull seed; each update just moves it.
 */
#include "enemies/standard_ship.h"

#include <algorithm>

#include "enemies/hull_tables.h"
#include "engine/geometry.h"

StandardShip::StandardShip(int levelIndex) : EnemyShip(levelIndex) {
  category = CAT_SHIP;
  speed = static_cast<float>(levelIndex) * 0.14f + 0.2f;
  heading = kPi;
  // Levels past 151 reuse the last row, while speed keeps rising.
  const HullSeedEntry& row = standardShipHulls[std::clamp(levelIndex, 0, kStandardHullCount - 1)];
  generateHull(row.seed, 10, 20, row.flipped);
  advanceHullSeed();
}

void StandardShip::update() {
  move();
}
