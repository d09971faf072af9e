// The canvas on real GDI: a device context with pens, MoveToEx / LineTo,
// DrawText, one clip region, DIB blits and the black-keyed three-blit
// transparency. Either over a DIB section of its own (the back buffer, or the
// headless runner's surfaces when GDI is asked for) or over a context the
// window lends for one paint.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/canvas.h"
#include "platform/win32/gdi_api.h"

class GdiFont : public Font {
 public:
  GdiFont(const char* face, int height);
  ~GdiFont() override;
  GdiFont(const GdiFont&) = delete;
  GdiFont& operator=(const GdiFont&) = delete;
  int cellHeight() const override { return height_; }
  gdi::Handle handle() const { return font_; }

 private:
  gdi::Handle font_;
  int height_;
};

class GdiCanvas : public Canvas {
 public:
  // A surface of its own, compatible with referenceDc (null: the screen).
  // valid() is false when the system gave none.
  GdiCanvas(gdi::Handle referenceDc, int width, int height);
  // A borrowed context (the window's, while painting); nothing of it is freed.
  static std::unique_ptr<GdiCanvas> over(gdi::Handle dc, int width, int height);
  ~GdiCanvas() override;
  GdiCanvas(const GdiCanvas&) = delete;
  GdiCanvas& operator=(const GdiCanvas&) = delete;

  bool valid() const { return dc_ != nullptr; }
  gdi::Handle dc() const { return dc_; }
  // The DIB section's pixels (null over a borrowed context); let GDI's queue
  // reach them (gdi::flush) before reading.
  std::uint32_t* bits() const { return surface_.pixels; }
  // The rectangles other GDI canvases copied into this one since the last call.
  std::vector<HalfOpenRect> takeReceived();

  int width() const override { return width_; }
  int height() const override { return height_; }
  const Pen* selectPen(const Pen* pen) override;
  void moveTo(int x, int y) override;
  void lineTo(int x, int y) override;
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

 private:
  GdiCanvas(int width, int height) : width_(width), height_(height) {}
  // The GDI pen for a game pen's colour, made on first use and kept.
  gdi::Handle penFor(const Pen& pen);
  // The sprite and mask of an image, made on its first transparent draw and
  // kept while its pixels stay the same: pictures drawn again and again (the
  // background, the ball) cost three blits, and one that a ship redraws in
  // place (its hull) or a new one at a freed address is made again.
  const gdi::Sprite* spriteFor(const ImageView& image);

  int width_;
  int height_;
  gdi::Surface surface_;  // empty for a borrowed context
  gdi::Handle dc_ = nullptr;
  gdi::Handle displacedPen_ = nullptr;
  const Pen* pen_ = nullptr;
  std::map<Colour, gdi::Handle> pens_;
  struct CachedSprite {
    gdi::Sprite sprite;
    std::vector<std::uint32_t> pixels;  // what the sprite was made from
    int width = 0;
  };
  std::map<const std::uint32_t*, CachedSprite> sprites_;
  std::vector<HalfOpenRect> received_;
};
