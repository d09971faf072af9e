// The player's shot: rests in the sling, is flung by the elastic, flies,
// bounces off the side walls and acts on whatever it touches in targetList.
// Also the fragments, pellets and echo copies that special shots throw off.
#pragma once

#include "shots/game_object.h"
#include "shots/shot_type.h"

// The sling's rest height, 0.8 x 576 in single precision.
constexpr float kRestHeight = 0.8f * 576.0f;
constexpr float kRestX = 144.0f;

class Ball : public GameObject {
 public:
  explicit Ball(int shotType);

  void update() override;
  void draw(Canvas& dc) override;
  Rect& getBounds(Rect& r) override;

  int inSling = 1;
  int launched = 0;
  float vx = 0;
  float vy = 0;
};

// A new ball already in flight, not yet in any list: fragments, pellets and
// echo copies. Null when out of memory.
Ball* flyingBall(int shotType, float x, float y, float vx, float vy);
