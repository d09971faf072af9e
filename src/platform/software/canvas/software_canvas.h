// Canvas over an XRGB8888 pixel buffer (0x00RRGGBB, rows top-down).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/canvas.h"

// Draws lines, text and images into one pixel vector that it owns. Each lineTo starts at the
// stored position and leaves it at the end point, so successive calls chain into a polyline. Lines
// and text are both cut to the current clip rectangle.
class SoftwareCanvas : public Canvas {
 public:
  SoftwareCanvas(int width, int height);

  int width() const override { return width_; }
  int height() const override { return height_; }
  const Pen* selectPen(const Pen* pen) override;
  void moveTo(int x, int y) override;
  void lineTo(int x, int y) override;
  // Draws nothing unless the font is a RenderedFont with a face.
  void drawText(const Font& font, std::string_view text, const HalfOpenRect& rect, Colour colour,
                unsigned format) override;
  void setClipRect(const HalfOpenRect& rect) override;
  void resetClip() override;
  void drawImage(const ImageView& image, const HalfOpenRect& dest,
                 const HalfOpenRect& src) override;
  void drawTransparent(const ImageView& image, int x, int y) override;
  void copyRect(Canvas& dest, const HalfOpenRect& rect) const override;
  Colour pixel(int x, int y) const override;
  void readPixels(const HalfOpenRect& rect, std::uint32_t* out) const override;

  std::uint32_t* pixels() { return pixels_.data(); }
  const std::uint32_t* pixels() const { return pixels_.data(); }
  void fill(std::uint32_t xrgb);
  const HalfOpenRect& clip() const { return clip_; }

 private:
  // drawImage's three ways, each given the visible part of the destination.
  void copyUnscaled(const ImageView& image, const HalfOpenRect& dest, const HalfOpenRect& src,
                    const HalfOpenRect& visible);
  void fillFromOnePixel(const ImageView& image, const HalfOpenRect& src,
                        const HalfOpenRect& visible);
  void drawStretched(const ImageView& image, const HalfOpenRect& dest, const HalfOpenRect& src,
                     const HalfOpenRect& visible);

  int width_;
  int height_;
  // Rows are width_ apart without padding: on a canvas 10 wide, (2, 3) is element 32.
  std::vector<std::uint32_t> pixels_;
  // The only bound lineTo checks before writing, so it must stay within the surface.
  HalfOpenRect clip_;
  // Null draws black; otherwise lineTo dereferences it, so the pen must outlive its selection.
  const Pen* pen_ = nullptr;
  int penX_ = 0;
  int penY_ = 0;
};
