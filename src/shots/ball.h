// The player's shot: rests in the sling, is flung by the elastic, flies,
// bounces off the side walls and acts on whatever it touches in targetList.
// Also the fragments, pellets and echo copies that special shots throw off.
#pragma once

#include "engine/game_object.h"
#include "engine/screen.h"
#include "shots/shot_type.h"

// The sling's rest point: the middle of the screen across, and 0.8 of its
// height down in single precision.
constexpr float kRestHeight = 0.8f * static_cast<float>(kScreenHeight);
constexpr float kRestX = static_cast<float>(kScreenWidth / 2);

class Ball : public GameObject {
 public:
  explicit Ball(int shotType);

  void update() override;
  void draw(Canvas& canvas) override;
  ClosedRect& getBounds(ClosedRect& r) override;

  // The ball's ShotType, kept in its NamedObject id.
  int shotType() const { return id; }
  void setShotType(int type) { id = type; }

  int inSling = 1;
  int launched = 0;
  float vx = 0;
  float vy = 0;
};

// A new ball already in flight, not yet in any list: fragments, pellets and
// echo copies. Null when out of memory.
Ball* flyingBall(int shotType, float x, float y, float vx, float vy);
