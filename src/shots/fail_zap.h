// Growing square outlines where the game was lost.
#pragma once

#include "shots/game_object.h"

class FailZap : public GameObject {
 public:
  FailZap(float x, float y);

  void update() override;
  void draw(Canvas& dc) override;
  int containsPoint(int, int) override { return 0; }
  Rect& getBounds(Rect& r) override;

  int growth = 0;
};
