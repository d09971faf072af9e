/*
 * Hit tests, box building and label drawing shared by the objects in play. Both tests ask the
 * virtual getBounds for the box on each call, so a subclass supplies only its box, which
 * centredBounds can build from the centre. Labels go through dirtyGrid, which paints the text and
 * marks its rectangle.
 */
#include "engine/game_object.h"

#include <cstring>
#include <string_view>

#include "engine/dirty_grid.h"
#include "shell/shell_globals.h"

GameObject::GameObject(int objectId, const char* objectName) : NamedObject(objectId, objectName) {}

// Edges count as inside: a point on the border is contained.
int GameObject::containsPoint(int px, int py) {
  ClosedRect b;
  getBounds(b);
  if (px < b.left || px > b.right || py < b.top || py > b.bottom) return 0;
  return 1;
}

// Closed rectangles: sharing an edge or a corner is an overlap.
int GameObject::intersects(int left, int top, int right, int bottom) {
  ClosedRect b;
  getBounds(b);
  if (b.right < left || b.left > right || b.bottom < top || b.top > bottom) return 0;
  return 1;
}

ClosedRect& GameObject::centredBounds(ClosedRect& r, float halfWidth, float halfHeight) const {
  // With x at 2 and halfWidth 4.5, the edges -2.5 and 6.5 become -2 and 6.
  r.left = static_cast<int>(x - halfWidth);
  r.top = static_cast<int>(y - halfHeight);
  r.right = static_cast<int>(x + halfWidth);
  r.bottom = static_cast<int>(y + halfHeight);
  return r;
}

void GameObject::drawLabel(Canvas& canvas, const char* label, int labelSize, Colour colour) const {
  if (!fontVerdana10) return;
  const HalfOpenRect rect{static_cast<int>(x - 30), static_cast<int>(y - 4),
                          static_cast<int>(x + 30), static_cast<int>(y + 7)};
  // strnlen stops at labelSize, so a label filling its whole array needs no NUL.
  dirtyGrid.drawText(canvas, *fontVerdana10,
                     std::string_view(label, strnlen(label, static_cast<std::size_t>(labelSize))),
                     rect, colour, DT_CENTER);
}
