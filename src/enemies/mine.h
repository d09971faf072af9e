// The mines the MINES power scatters.
#pragma once

#include "engine/game_object.h"

// A floating charge of the MINES power: coasts to a stop and goes off on the
// first ship that comes within the ship's radius.
class Mine : public GameObject {
 public:
  Mine(float x, float y, float vx, float vy);

  void update() override;
  void draw(Canvas& canvas) override;
  ClosedRect& getBounds(ClosedRect& r) override;

  float vx;
  float vy;
  int age = 0;
};
