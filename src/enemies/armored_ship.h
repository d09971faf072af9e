// The armored ship: the rare large enemy with hit points.
#pragma once

#include "enemies/enemy_ship.h"

// The rare large ship: slow, several hit points, trails sparks once damaged.
class ArmoredShip : public EnemyShip {
 public:
  explicit ArmoredShip(int index);
  void update() override;
};
