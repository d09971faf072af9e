// The blast of a NUKE or EXPLOSIVE shot: a circle growing by 5 pixels a frame
// that destroys or damages every ship whose centre it reaches.
#pragma once

#include "engine/game_object.h"

class DeathRing : public GameObject {
 public:
  DeathRing(float x, float y, int maxRadius);

  void update() override;
  void draw(Canvas& canvas) override;
  int containsPoint(int, int) override { return 0; }
  ClosedRect& getBounds(ClosedRect& r) override;

  int radius = 0;
  int maxRadius;
};

// A new ring appended to effectList; nothing when out of memory.
void appendRing(float x, float y, int maxRadius);

// The closed 20-sided polygon of the given radius round (x, y), drawn with the
// selected pen and marked side by side in the dirty grid. A negative radius
// draws the same circle of its absolute size.
void drawMarkedCircle(Canvas& canvas, float x, float y, int radius);
