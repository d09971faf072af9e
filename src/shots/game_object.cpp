#include "shots/game_object.h"

GameObject::GameObject(int objectId, const char* objectName) : NamedObject(objectId, objectName) {}

// Edges count as inside: a point on the border is contained.
int GameObject::containsPoint(int px, int py) {
  Rect b;
  getBounds(b);
  if (px < b.left || px > b.right || py < b.top || py > b.bottom) return 0;
  return 1;
}

// Closed rectangles: sharing an edge or a corner is an overlap.
int GameObject::intersects(int left, int top, int right, int bottom) {
  Rect b;
  getBounds(b);
  if (b.right < left || b.left > right || b.bottom < top || b.top > bottom) return 0;
  return 1;
}
