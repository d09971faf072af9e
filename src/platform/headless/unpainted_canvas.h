// A canvas and a font that paint nothing, for a game that nobody watches (a
// verification): every call the game makes is answered as a real canvas
// answers it (the size, the pen selected before, the current position kept
// by the caller's own moves), so the game's rules run exactly as when it
// paints, and no pixel is touched and no font file read. Read back, every
// pixel is black.
#pragma once

#include "platform/canvas.h"

class UnpaintedCanvas : public Canvas {
 public:
  UnpaintedCanvas(int width, int height) : width_(width), height_(height) {}

  int width() const override { return width_; }
  int height() const override { return height_; }
  const Pen* selectPen(const Pen* pen) override {
    const Pen* before = pen_;
    pen_ = pen;
    return before;
  }
  void moveTo(int, int) override {}
  void lineTo(int, int) override {}
  void drawText(const Font&, std::string_view, const HalfOpenRect&, Colour, unsigned) override {}
  void setClipRect(const HalfOpenRect&) override {}
  void resetClip() override {}
  void drawImage(const ImageView&, const HalfOpenRect&, const HalfOpenRect&) override {}
  void drawTransparent(const ImageView&, int, int) override {}
  void copyRect(Canvas&, const HalfOpenRect&) const override {}
  Colour pixel(int, int) const override { return 0; }
  void readPixels(const HalfOpenRect& rect, std::uint32_t* out) const override;
  bool paints() const override { return false; }

 private:
  int width_;
  int height_;
  const Pen* pen_ = nullptr;
};

// A font of the asked cell height with no glyphs: texts are laid out by
// their rectangles alone, so leaving them out changes nothing else.
class UnpaintedFont : public Font {
 public:
  explicit UnpaintedFont(int height) : height_(height) {}
  int cellHeight() const override { return height_; }

 private:
  int height_;
};
