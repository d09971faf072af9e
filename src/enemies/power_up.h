// The power-up capsule that gives the ball that touches it special shots.
#pragma once

#include "engine/game_object.h"

// The capsule drifting across the screen with the name of a special shot.
class PowerUp : public GameObject {
 public:
  PowerUp(float x, float y, int shotType);

  void update() override;
  void draw(Canvas& canvas) override;
  // The colour steps with every frame drawn.
  void keepDrawingEffects() override { animFrame += 1; }
  ClosedRect& getBounds(ClosedRect& r) override;

  int shotType;
  int animFrame = 0;
  int lifetime = 400;
  float vx;
  float vy;
};
