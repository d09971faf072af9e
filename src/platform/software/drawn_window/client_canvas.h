// The window's client surface for a software-canvas backend: a picture of
// what the window shows behind a front that notes every rectangle drawn into
// it, so that presenting scales and shows only those. Copies from the back
// buffer arrive as drawImage calls of the same rectangle of a picture of the
// same size: those note only the pixels that changed.
#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/canvas.h"
#include "platform/software/drawn_window/window_surface.h"

class ClientCanvas : public Canvas {
 public:
  ClientCanvas(int width, int height) : pixels_(width, height) {}

  SoftwareCanvas& surface() { return pixels_; }
  const SoftwareCanvas& surface() const { return pixels_; }
  std::vector<HalfOpenRect> takeChanged() { return pixels_.takeChanged(); }

  int width() const override { return pixels_.width(); }
  int height() const override { return pixels_.height(); }
  const Pen* selectPen(const Pen* pen) override { return pixels_.selectPen(pen); }
  void moveTo(int x, int y) override {
    pixels_.moveTo(x, y);
    lineX_ = x;
    lineY_ = y;
  }
  void lineTo(int x, int y) override {
    pixels_.lineTo(x, y);
    pixels_.note(HalfOpenRect{std::min(x, lineX_), std::min(y, lineY_), std::max(x, lineX_) + 1,
                              std::max(y, lineY_) + 1});
    lineX_ = x;
    lineY_ = y;
  }
  void drawText(const Font& font, std::string_view text, const HalfOpenRect& rect, Colour colour,
                unsigned format) override {
    pixels_.drawText(font, text, rect, colour, format);
    pixels_.note(rect);
  }
  void setClipRect(const HalfOpenRect& rect) override { pixels_.setClipRect(rect); }
  void resetClip() override { pixels_.resetClip(); }
  void drawImage(const ImageView& image, const HalfOpenRect& dest,
                 const HalfOpenRect& src) override {
    if (dest == src && image.width == width() && image.height == height()) {
      pixels_.receive(image, dest);
      return;
    }
    pixels_.drawImage(image, dest, src);
    pixels_.note(dest);
  }
  void drawTransparent(const ImageView& image, int x, int y) override {
    pixels_.drawTransparent(image, x, y);
    pixels_.note(HalfOpenRect{x, y, x + image.width, y + image.height});
  }
  void copyRect(Canvas& dest, const HalfOpenRect& rect) const override {
    pixels_.copyRect(dest, rect);
  }
  Colour pixel(int x, int y) const override { return pixels_.pixel(x, y); }
  void readPixels(const HalfOpenRect& rect, std::uint32_t* out) const override {
    pixels_.readPixels(rect, out);
  }

 private:
  WindowSurface pixels_;
  int lineX_ = 0;
  int lineY_ = 0;
};
