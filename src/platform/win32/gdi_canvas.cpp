/*
 * Implements the canvas by passing each operation to the gdi wrappers, over either its own surface
 * or a borrowed context. Without a context the drawing calls do nothing, so a failed surface needs
 * no checks by the caller. GDI pens and sprites are made on demand and kept in maps until the
 * destructor frees them. A copy into another GDI canvas also records the rectangle there, for
 * takeReceived to hand over. Direct pixel reads flush GDI first and work only on an owned surface.
 */
#include "platform/win32/gdi_canvas.h"

#include <algorithm>

namespace {

// Centre wins if both bits are set; other format bits are ignored.
gdi::Align alignOf(unsigned format) {
  if (format & DT_CENTER) return gdi::Align::centre;
  if (format & DT_RIGHT) return gdi::Align::right;
  return gdi::Align::left;
}

gdi::Pixels pixelsOf(const ImageView& image) {
  return gdi::Pixels{image.pixels, image.width, image.height};
}

}  // namespace

GdiFont::GdiFont(const char* face, int height)
    : font_(gdi::makeFont(face, height)), height_(height) {}

GdiFont::~GdiFont() {
  gdi::deleteObject(font_);
}

GdiCanvas::GdiCanvas(gdi::Handle referenceDc, int width, int height)
    : width_(width), height_(height) {
  if (gdi::makeSurface(referenceDc, width, height, surface_)) dc_ = surface_.dc;
}

// The private constructor leaves surface_ empty, so the destructor has no context or bitmap to
// free, and pixel and readPixels see that there are no bits to read directly.
std::unique_ptr<GdiCanvas> GdiCanvas::over(gdi::Handle dc, int width, int height) {
  std::unique_ptr<GdiCanvas> canvas(new GdiCanvas(width, height));
  canvas->dc_ = dc;
  return canvas;
}

// The context gets its first pen back before the pens are deleted, since GDI will not properly
// delete a selected one. The surface goes last because the steps before it still use its context.
GdiCanvas::~GdiCanvas() {
  if (dc_ && displacedPen_) gdi::selectObject(dc_, displacedPen_);
  if (dc_) gdi::unclip(dc_);
  for (auto& [colour, pen] : pens_) gdi::deleteObject(pen);
  for (auto& [pixels, cached] : sprites_) gdi::freeSprite(cached.sprite);
  gdi::freeSurface(surface_);
}

gdi::Handle GdiCanvas::penFor(const Pen& pen) {
  // Keyed by colour, so game pens of equal colour share one GDI pen; the null placeholder is
  // filled only on the first request.
  auto [at, made] = pens_.try_emplace(pen.colour(), nullptr);
  if (made) at->second = gdi::makePen(pen.colour());
  return at->second;
}

// Returns the earlier game pen so that the caller can restore it. A null pen selects GDI's null
// pen, and lines then paint nothing.
const Pen* GdiCanvas::selectPen(const Pen* pen) {
  const Pen* previous = pen_;
  pen_ = pen;
  if (!dc_) return previous;
  gdi::Handle old = gdi::selectObject(dc_, pen ? penFor(*pen) : gdi::nullPen());
  // Only the first selection displaces the context's own pen; later ones displace pens chosen
  // here, which must not be kept for the destructor.
  if (!displacedPen_) displacedPen_ = old;
  return previous;
}

void GdiCanvas::moveTo(int x, int y) {
  if (dc_) gdi::moveTo(dc_, x, y);
}

void GdiCanvas::lineTo(int x, int y) {
  if (dc_) gdi::lineTo(dc_, x, y);
}

void GdiCanvas::drawText(const Font& font, std::string_view text, const HalfOpenRect& rect,
                         Colour colour, unsigned format) {
  const auto* own = dynamic_cast<const GdiFont*>(&font);
  if (!dc_ || !own) return;  // a font of another backend has no GDI face
  gdi::drawText(dc_, own->handle(), text, rect.left, rect.top, rect.right, rect.bottom, colour,
                alignOf(format));
}

void GdiCanvas::setClipRect(const HalfOpenRect& rect) {
  if (dc_) gdi::clipTo(dc_, rect.left, rect.top, rect.right, rect.bottom);
}

void GdiCanvas::resetClip() {
  if (dc_) gdi::unclip(dc_);
}

void GdiCanvas::drawImage(const ImageView& image, const HalfOpenRect& dest,
                          const HalfOpenRect& src) {
  if (!dc_ || !image.pixels) return;
  gdi::drawPixels(dc_, pixelsOf(image), dest.left, dest.top, dest.width(), dest.height(), src.left,
                  src.top, src.width(), src.height());
}

// The address only finds the entry; the pixels decide whether it still fits. The width is compared
// as well because 20 x 10 and 10 x 20 both hold 200 pixels. The size test must precede std::equal,
// which would otherwise run past the shorter copy. The returned pointer holds until this image is
// remade or erased.
const gdi::Sprite* GdiCanvas::spriteFor(const ImageView& image) {
  const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
  // A new address gets an empty entry, whose null context fails the test below.
  CachedSprite& cached = sprites_[image.pixels];
  const bool same = cached.sprite.colour.dc && cached.width == image.width &&
                    cached.pixels.size() == count &&
                    std::equal(cached.pixels.begin(), cached.pixels.end(), image.pixels);
  if (same) return &cached.sprite;
  gdi::freeSprite(cached.sprite);
  cached.pixels.assign(image.pixels, image.pixels + count);
  cached.width = image.width;
  if (!gdi::makeSprite(dc_, pixelsOf(image), cached.sprite)) {
    // Dropping the entry lets the next draw try again from the start.
    sprites_.erase(image.pixels);
    return nullptr;
  }
  return &cached.sprite;
}

void GdiCanvas::drawTransparent(const ImageView& image, int x, int y) {
  if (!dc_ || !image.pixels) return;
  if (const gdi::Sprite* sprite = spriteFor(image))
    gdi::drawSprite(dc_, *sprite, x, y, image.width, image.height);
}

// Swapping empties the list, so each rectangle is reported once.
std::vector<HalfOpenRect> GdiCanvas::takeReceived() {
  std::vector<HalfOpenRect> out;
  out.swap(received_);
  return out;
}

void GdiCanvas::copyRect(Canvas& dest, const HalfOpenRect& rect) const {
  if (!dc_) return;
  if (auto* gdiDest = dynamic_cast<GdiCanvas*>(&dest)) {
    if (gdiDest->dc_) {
      gdi::copy(gdiDest->dc_, dc_, rect.left, rect.top, rect.width(), rect.height());
      // Recorded as asked for, not cut to either canvas's size.
      gdiDest->received_.push_back(rect);
    }
    return;
  }
  // Another backend's surface (the headless window): hand it the pixels.
  if (!surface_.pixels) return;
  gdi::flush();
  // The view covers only this canvas's own pixels, so the rectangle is cut to them first.
  const HalfOpenRect inside = intersect(rect, HalfOpenRect{0, 0, width_, height_});
  if (isEmpty(inside)) return;
  dest.drawImage(ImageView{surface_.pixels, width_, height_}, inside, inside);
}

Colour GdiCanvas::pixel(int x, int y) const {
  if (!dc_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  // Owned bits are read directly and converted from XRGB; GetPixel already answers in GDI's colour
  // order.
  if (surface_.pixels) {
    gdi::flush();
    return colourOfPixel(surface_.pixels[y * width_ + x]);
  }
  return gdi::pixelAt(dc_, x, y);
}

// Writes row by row without gaps, so out needs room for the rectangle's width times height. Points
// outside the canvas still take their place, as 0, and the mask clears the unused top byte.
void GdiCanvas::readPixels(const HalfOpenRect& rect, std::uint32_t* out) const {
  if (!surface_.pixels) return Canvas::readPixels(rect, out);
  gdi::flush();  // once for the whole rectangle
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) {
      const bool inside = x >= 0 && y >= 0 && x < width_ && y < height_;
      *out++ = inside ? surface_.pixels[y * width_ + x] & 0x00FFFFFF : 0;
    }
  }
}
