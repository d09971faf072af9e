#include "enemies/standard_ship.h"

#include "enemies/hull_tables.h"
#include "engine/geometry.h"

namespace {
int hullRow(int i) {
  return i < 0 ? 0 : (i >= kStandardHullCount ? kStandardHullCount - 1 : i);
}
}  // namespace

StandardShip::StandardShip(int levelIndex) : EnemyShip(levelIndex) {
  category = CAT_SHIP;
  speed = static_cast<float>(levelIndex) * 0.14f + 0.2f;
  heading = kPi;
  const HullSeedEntry& row = standardShipHulls[hullRow(levelIndex)];
  generateHull(row.seed, 10, 20, row.flipped);
  advanceHullSeed();
}

void StandardShip::update() {
  move();
}
