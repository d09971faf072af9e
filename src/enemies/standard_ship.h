// The standard ship, one per level index.
#pragma once

#include "enemies/enemy_ship.h"

// The common enemy: one hit destroys it; faster and differently shaped with
// every level index.
class StandardShip : public EnemyShip {
 public:
  explicit StandardShip(int levelIndex);
  void update() override;

  // Its level: speed, hull and score all follow it.
  int levelIndex() const { return hullIndex(); }
};
