// The base of every object in play: a float centre, a collision category and
// the dead flag by which the play mode knows to remove it. Objects never
// delete themselves or each other; they set dead.
#pragma once

#include "engine/named_object.h"
#include "platform/canvas.h"

enum Category {
  CAT_SHOT = 0,
  CAT_SHIP = 1,
  CAT_ARMORED_SHIP = 2,
  CAT_POWERUP = 3,
  CAT_SLIDEOUT = 4,
  CAT_EFFECT = 5,
};

// Closed rectangle for hit tests: all four edges are inside.
struct ClosedRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

class GameObject : public NamedObject {
 public:
  GameObject(int id, const char* name);

  virtual void update() = 0;
  virtual void draw(Canvas& canvas) = 0;
  virtual int containsPoint(int x, int y);
  virtual ClosedRect& getBounds(ClosedRect& r) = 0;
  virtual int intersects(int left, int top, int right, int bottom);
  // A spare slot after the operations every object has, so that one can be
  // added without moving any a subclass adds after it. Nothing calls it.
  virtual int reserved() { return 0; }
  // In place of draw for a frame nobody sees: what draw changes that the
  // rules read (most objects' drawing changes nothing).
  virtual void keepDrawingEffects() {}

  float x = 0;
  float y = 0;
  int category = CAT_EFFECT;
  int dead = 0;

 protected:
  // The box reaching halfWidth and halfHeight either side of the centre, each
  // edge truncated toward zero: what most objects' getBounds return.
  ClosedRect& centredBounds(ClosedRect& r, float halfWidth, float halfHeight) const;
  // A name of at most labelSize characters centred in Verdana 10 in
  // {x - 30, y - 4, x + 30, y + 7}, and marked there; nothing without the font.
  void drawLabel(Canvas& canvas, const char* label, int labelSize, Colour colour) const;
};

// Standard and armored enemy ships.
inline bool isShip(const GameObject& o) {
  return o.category == CAT_SHIP || o.category == CAT_ARMORED_SHIP;
}
