// A fixed pool of spark particles drawn as short horizontal lines of one pen.
// The owner sets the six emission ranges right after construction.
#pragma once

#include <vector>

#include "platform/canvas.h"

struct Particle {
  float x = 0;
  float y = 0;
  float speed = 0;
  float angle = 0;
  // The move of one frame, worked out once at the spawn: a spark keeps its
  // angle and speed for its whole life.
  float stepX = 0;  // sin(angle) * speed
  float stepY = 0;  // cos(angle) * speed, upwards
  int life = 0;     // frames left; 0: the slot is free
};

class LineEmitter {
 public:
  LineEmitter(int capacity, const Pen* pen, int lineLength);
  virtual ~LineEmitter() = default;

  void spawn(int count, int x, int y);
  void update();
  void draw(Canvas& canvas);

  int liveCount() const;
  const std::vector<Particle>& particles() const { return particles_; }
  int lastSlot() const { return lastSlot_; }

  int capacity;
  int lineLength;
  const Pen* pen;  // not owned
  float angleMin = 0, angleMax = 0;
  float speedMin = 0, speedMax = 0;
  int lifeMin = 0, lifeMax = 0;

 private:
  // A spark's angle is one of kSteps between angleMin and angleMax; a burst
  // of a hundred sparks would otherwise work out the same sines again and
  // again. Kept for the range they were worked out for.
  static constexpr int kSteps = 1000;
  struct Turn {
    bool known = false;
    float angle = 0;
    float sin = 0;
    float cos = 0;
  };
  const Turn& turnOf(int step);
  std::vector<Turn> turns_;
  float turnsMin_ = 0;
  float turnsMax_ = 0;

  int lastSlot_ = 0;
  std::vector<Particle> particles_;
  int freeSlots_ = 0;  // particles with no life left
};
