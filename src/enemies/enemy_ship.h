// The base of both ship kinds: a mirror-symmetric line hull generated once
// from a seed, drawn with two pens chosen by the caller.
#pragma once

#include <cstdint>
#include <vector>

#include "enemies/hull_shape.h"
#include "engine/game_object.h"

struct HullPoint {
  int x = 0;
  int y = 0;
  std::uint8_t penDown = 0;
  float angle = 0;
  float distance = 0;
};

// The seed chain: moved on after every hull so the game's draws after a spawn
// continue from the clock-seeded chain, not from the table seed.
extern int hullSeed;
void advanceHullSeed();

class EnemyShip : public GameObject {
 public:
  // hullIndex: the row of the kind's hull table, kept in the NamedObject id.
  explicit EnemyShip(int hullIndex);

  int hullIndex() const { return id; }

  void draw(Canvas&) override {}  // ships are drawn through drawHull
  ClosedRect& getBounds(ClosedRect& r) override;
  virtual void drawHull(Canvas& canvas, const Pen* outerPen, const Pen* innerPen);

  void generateHull(int seed, int radius, int pointCount, int flipped);
  // A blast of a death ring or a mine reaching the ship: a burst of `sparks`
  // red and orange sparks; a standard ship is destroyed, an armored one loses
  // ten hit points.
  void takeBlast(int sparks);

  std::vector<HullPoint> hullPoints;
  std::vector<HullPoint> innerPoints;
  int hullPointCount = 0;
  int innerPointCount = 0;
  int radius = 0;
  float heading = 0;
  float speed = 0;
  int flipped = 0;
  int hitPoints = 0;
  int maxHitPoints = 0;

 protected:
  // Movement shared by both kinds, honouring time stop and time warp.
  void move();

 private:
  // The sine and cosine of a vertex angle as last drawn. Ships keep their
  // heading, so without this every frame would work out the same values again;
  // the angle's bits are kept, so that any change is noticed.
  struct Turn {
    std::uint32_t angleBits = 0;
    bool known = false;
    float sin = 0;
    float cos = 0;
  };
  const Turn& turn(std::size_t slot, float angle);
  std::vector<Turn> turns_;
  HullOutline outline_;  // this frame's vertices, kept to save their allocation
  HullShape shape_;
};
