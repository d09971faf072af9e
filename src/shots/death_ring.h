// The blast of a NUKE or EXPLOSIVE shot: a circle growing by 5 pixels a frame
// that destroys or damages every ship whose centre it reaches.
#pragma once

#include "shots/game_object.h"

class DeathRing : public GameObject {
 public:
  DeathRing(float x, float y, int maxRadius);

  void update() override;
  void draw(Canvas& dc) override;
  int containsPoint(int, int) override { return 0; }
  Rect& getBounds(Rect& r) override;

  int radius = 0;
  int maxRadius;
};
