// A drawing surface in client pixels, with the few drawing rules the game
// relies on: one selected pen, lines that leave out their end point, clipped
// text with a transparent background, opaque and black-keyed image blits and
// rectangle copies to another surface.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/win_types.h"

// A solid pen, one pixel wide. Made once by its owner and kept for as long as
// the owner lives; canvases only hold a pointer to the selected one.
class Pen {
 public:
  explicit Pen(Colour colour) : colour_(colour) {}
  Colour colour() const { return colour_; }

 private:
  Colour colour_;
};

// A font face at a given cell height (ascent + descent, in pixels), made by the
// platform (Services::createFont) and owned by whoever asked for it.
class Font {
 public:
  virtual ~Font() = default;
  virtual int cellHeight() const = 0;
};

// Pixels of a decoded picture: XRGB8888 (0x00RRGGBB), rows top-down, no padding.
struct ImageView {
  const std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
};

// 0x00RRGGBB of a pixel as a Colour (0x00BBGGRR) and back.
constexpr Colour colourOfPixel(std::uint32_t p) {
  return rgb(static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
             static_cast<int>(p & 0xFF));
}
constexpr std::uint32_t pixelOfColour(Colour c) {
  return (static_cast<std::uint32_t>(redOf(c)) << 16) |
         (static_cast<std::uint32_t>(greenOf(c)) << 8) | static_cast<std::uint32_t>(blueOf(c));
}

class Canvas {
 public:
  virtual ~Canvas() = default;

  virtual int width() const = 0;
  virtual int height() const = 0;

  // Returns the pen that was selected before (null for none).
  virtual const Pen* selectPen(const Pen* pen) = 0;
  virtual void moveTo(int x, int y) = 0;
  // Draws from the current position to (x, y) with the selected pen; the end
  // point itself is not drawn; the current position becomes (x, y).
  virtual void lineTo(int x, int y) = 0;

  // Text in the 1252 code page, lines broken at '\n', aligned by format
  // (DT_LEFT / DT_CENTER / DT_RIGHT) at the top of rect, clipped to rect and to
  // the clip rectangle, background left untouched.
  virtual void drawText(const Font& font, std::string_view text, const HalfOpenRect& rect,
                        Colour colour, unsigned format) = 0;

  // Every later drawing operation is limited to this rectangle (and the
  // surface). resetClip makes the whole surface drawable again.
  virtual void setClipRect(const HalfOpenRect& rect) = 0;
  virtual void resetClip() = 0;

  // Opaque copy of src (in image pixels) to dest. Same sizes copy directly;
  // other sizes stretch by nearest pixel. A negative source width mirrors the
  // picture left-right, as in src = (w - 1, 0, -1, h).
  virtual void drawImage(const ImageView& image, const HalfOpenRect& dest,
                         const HalfOpenRect& src) = 0;

  // The whole image with its top-left corner at (x, y); pixels that are exactly
  // black (0, 0, 0) leave the surface as it was.
  virtual void drawTransparent(const ImageView& image, int x, int y) = 0;

  // Copies rect (same position on both surfaces) to dest, unclipped by this
  // canvas's clip rectangle but limited to both surfaces.
  virtual void copyRect(Canvas& dest, const HalfOpenRect& rect) const = 0;

  // Reads one pixel (for tests and screenshots); 0 outside the surface.
  virtual Colour pixel(int x, int y) const = 0;

  // Reads a rectangle as 0x00RRGGBB pixels, rect.width() a row, 0 outside the
  // surface: a picture drawn off screen is read back this way. Surfaces over
  // memory read it faster than pixel by pixel.
  virtual void readPixels(const HalfOpenRect& rect, std::uint32_t* out) const {
    for (int y = rect.top; y < rect.bottom; ++y) {
      for (int x = rect.left; x < rect.right; ++x) *out++ = pixelOfColour(pixel(x, y));
    }
  }

  // False for a canvas that paints nothing (a game nobody watches): the game
  // then leaves its drawing out but for what drawing changes of its rules.
  virtual bool paints() const { return true; }
};
