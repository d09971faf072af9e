#include "enemies/hull_shape.h"

#include <algorithm>

#include "platform/services.h"

void traceHull(Canvas& canvas, int originX, int originY, const HullOutline& outline,
               const Pen* outerPen, const Pen* innerPen) {
  const Pen* old = canvas.selectPen(outerPen);
  const std::size_t passLengths[4] = {outline.outerCount, outline.outerCount,
                                      (outline.vertices.size() - 2 * outline.outerCount) / 2,
                                      (outline.vertices.size() - 2 * outline.outerCount) / 2};
  std::size_t at = 0;
  for (int pass = 0; pass < 4; ++pass) {
    if (pass == 2) canvas.selectPen(innerPen);
    canvas.moveTo(originX, originY);
    for (std::size_t i = 0; i < passLengths[pass]; ++i, ++at) {
      const HullVertex& v = outline.vertices[at];
      if (v.penDown)
        canvas.lineTo(originX + v.dx, originY + v.dy);
      else
        canvas.moveTo(originX + v.dx, originY + v.dy);
    }
  }
  canvas.selectPen(old);
}

bool HullShape::draw(Canvas& canvas, int cx, int cy, const HullOutline& outline,
                     const Pen* outerPen, const Pen* innerPen) {
  // Pure black is the copy's transparent colour: a black pen's lines would vanish.
  if (!outerPen || !innerPen || outerPen->colour() == 0 || innerPen->colour() == 0) {
    known_ = rendered_ = false;
    return false;
  }
  const bool same =
      known_ && outer_ == outerPen->colour() && inner_ == innerPen->colour() && outline_ == outline;
  if (!same) {
    // Seen once: drawn as lines. Shapes that change every frame never pay
    // for a picture.
    outline_ = outline;
    outer_ = outerPen->colour();
    inner_ = innerPen->colour();
    known_ = true;
    rendered_ = false;
    return false;
  }
  if (!rendered_) render(outline, outerPen, innerPen);
  canvas.drawTransparent(ImageView{pixels_.data(), width_, height_}, cx + left_, cy + top_);
  // The lines would have left the current position at the last vertex.
  if (!outline.vertices.empty()) {
    const HullVertex& last = outline.vertices.back();
    canvas.moveTo(cx + last.dx, cy + last.dy);
  } else {
    canvas.moveTo(cx, cy);
  }
  return true;
}

void HullShape::render(const HullOutline& outline, const Pen* outerPen, const Pen* innerPen) {
  // Every line lies within the box of its end points, and every pass starts at the centre.
  int left = 0, top = 0, right = 0, bottom = 0;
  for (const HullVertex& v : outline.vertices) {
    left = std::min(left, v.dx);
    top = std::min(top, v.dy);
    right = std::max(right, v.dx);
    bottom = std::max(bottom, v.dy);
  }
  left_ = left;
  top_ = top;
  width_ = right - left + 1;
  height_ = bottom - top + 1;
  std::unique_ptr<Canvas> picture = services().createCanvas(width_, height_);
  static const std::uint32_t kBlack = 0;
  picture->drawImage(ImageView{&kBlack, 1, 1}, HalfOpenRect{0, 0, width_, height_},
                     HalfOpenRect{0, 0, 1, 1});
  traceHull(*picture, -left, -top, outline, outerPen, innerPen);
  pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
  picture->readPixels(HalfOpenRect{0, 0, width_, height_}, pixels_.data());
  rendered_ = true;
}
