// Growing square outlines where the game was lost.
#pragma once

#include "engine/game_object.h"

class FailZap : public GameObject {
 public:
  FailZap(float x, float y);

  void update() override;
  void draw(Canvas& canvas) override;
  int containsPoint(int, int) override { return 0; }
  ClosedRect& getBounds(ClosedRect& r) override;

  int growth = 0;
};
