// One puff of the SMOKE power, drifting sideways and rising off the screen.
#pragma once

#include "engine/game_object.h"

class Smoke : public GameObject {
 public:
  Smoke(float x, float y, float vx, float vy);

  void update() override;
  void draw(Canvas& canvas) override;
  ClosedRect& getBounds(ClosedRect& r) override;

  float vx;
  float vy;
};
