// A ship's hull as pixels. The hull is four polylines from the ship's integer
// centre (the outline, its mirror image, the inner lines and theirs), and the
// pixels of a line depend only on its end points relative to where it starts:
// so a hull's pixels depend only on its vertices' offsets from the centre and
// on its two pens. Ships hold still or move by whole pixels far more often
// than their shape changes, so a shape seen in two frames running is drawn
// once into a picture of its own and copied from then on.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/canvas.h"

struct HullVertex {
  int dx = 0;  // from the ship's integer centre
  int dy = 0;
  bool penDown = false;  // false: move there without drawing
  bool operator==(const HullVertex&) const = default;
};

// The vertices of one frame: the outline's two passes (outline.size() each)
// then the inner lines' two passes, each pass starting at the centre.
struct HullOutline {
  std::vector<HullVertex> vertices;
  std::size_t outerCount = 0;  // vertices of each of the two outline passes
  bool operator==(const HullOutline&) const = default;
};

// Draws the four passes with their pens around (originX, originY); the pen
// selected before is given back.
void traceHull(Canvas& canvas, int originX, int originY, const HullOutline& outline,
               const Pen* outerPen, const Pen* innerPen);

class HullShape {
 public:
  // Copies the shape at (cx, cy) and returns true when this outline and these
  // pens were also the last ones asked for; false, and nothing drawn, when the
  // caller must draw the lines itself (a new shape, or a pen that the copy
  // could not tell from the picture's transparent black).
  bool draw(Canvas& canvas, int cx, int cy, const HullOutline& outline, const Pen* outerPen,
            const Pen* innerPen);

 private:
  void render(const HullOutline& outline, const Pen* outerPen, const Pen* innerPen);

  HullOutline outline_;
  Colour outer_ = 0;
  Colour inner_ = 0;
  bool known_ = false;     // outline_ and the colours hold the last shape asked for
  bool rendered_ = false;  // pixels_ show it
  int left_ = 0;           // the picture's corner from the centre
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;  // XRGB8888, black where no line passes
};
