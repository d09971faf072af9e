// Canvas over an XRGB8888 buffer: clipping, image blits and rectangle copies.
// Lines live in software_line.cpp, text in software_text.cpp.
#include "platform/software/canvas/software_canvas.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/software/canvas/wide_integer.h"
#include "platform/software/drawn_window/window_surface.h"

namespace {

// One axis of a nearest-pixel stretch: destination steps 0..destLen-1 map to
// source pixels first + dir * floor((2i + 1) * srcLen / (2 destLen)), i.e. the
// source pixel under the centre of each destination pixel.
struct AxisMap {
  long long first = 0;  // source pixel of the first destination pixel's edge
  int dir = 1;          // +1 or -1
  long long srcLen = 0;
  long long destLen = 0;
  long long at(long long i) const {
    // Past 64 bits: rectangles far off the surface would overflow them.
    // Division truncates toward zero, as it does for negative steps in C++.
    const long long a = 2 * i + 1;
    std::uint64_t step = 0, rest = 0;
    wide::mulAddDivide(static_cast<std::uint64_t>(a < 0 ? -a : a),
                       static_cast<std::uint64_t>(srcLen), 0,
                       2 * static_cast<std::uint64_t>(destLen), step, rest);
    const long long signedStep = static_cast<long long>(step);
    return first + dir * (a < 0 ? -signedStep : signedStep);
  }
};

// Builds the mapping for a source span starting at `start` with signed length
// `len` (negative runs backwards, as a mirrored source rectangle does) onto a
// destination span with signed length `destLen`.
AxisMap makeAxis(int start, int len, int destLen) {
  AxisMap m;
  m.srcLen = std::llabs(static_cast<long long>(len));
  m.destLen = std::llabs(static_cast<long long>(destLen));
  // A negative source length starts at `start` and goes down; a negative
  // destination length is walked from its other end, which also mirrors.
  bool srcBack = len < 0;
  bool destBack = destLen < 0;
  if (srcBack == destBack) {
    m.dir = 1;
    m.first = srcBack ? static_cast<long long>(start) + len + 1 : start;
  } else {
    m.dir = -1;
    m.first = srcBack ? start : static_cast<long long>(start) + len - 1;
  }
  return m;
}

// Four pixels at a time, through the compiler's vector extension (the width
// every x86-64 has): the background is restored this way over most of the
// screen every frame. Signed lanes, so that the comparison maps onto one
// instruction.
using Pixels4 = std::int32_t __attribute__((vector_size(16)));

// Copies a row of picture pixels over `out`, leaving out the black ones (the
// transparent colour); the unused top byte never reaches the surface.
void overlayRow(std::uint32_t* out, const std::uint32_t* from, std::size_t count) {
  constexpr std::uint32_t kRgb = 0x00FFFFFFu;
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    Pixels4 src, dst;
    std::memcpy(&src, from + i, sizeof src);
    std::memcpy(&dst, out + i, sizeof dst);
    src &= static_cast<std::int32_t>(kRgb);
    const Pixels4 black = src == 0;  // all ones where the picture is black
    dst = (dst & black) | src;       // src is zero exactly where dst is kept
    std::memcpy(out + i, &dst, sizeof dst);
  }
  for (; i < count; ++i) {
    const std::uint32_t p = from[i] & kRgb;
    if (p != 0) out[i] = p;
  }
}

// Copies a row without the unused top byte, four pixels at a time.
void copyRgbRow(std::uint32_t* out, const std::uint32_t* from, std::size_t count) {
  constexpr std::uint32_t kRgb = 0x00FFFFFFu;
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    Pixels4 src;
    std::memcpy(&src, from + i, sizeof src);
    src &= static_cast<std::int32_t>(kRgb);
    std::memcpy(out + i, &src, sizeof src);
  }
  for (; i < count; ++i) out[i] = from[i] & kRgb;
}

// One colour over a row, four pixels at a time (a hull picture is cleared
// row by row this way).
void fillRow(std::uint32_t* out, std::size_t count, std::uint32_t pixel) {
  const Pixels4 four = {static_cast<std::int32_t>(pixel), static_cast<std::int32_t>(pixel),
                        static_cast<std::int32_t>(pixel), static_cast<std::int32_t>(pixel)};
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4) std::memcpy(out + i, &four, sizeof four);
  for (; i < count; ++i) out[i] = pixel;
}

}  // namespace

SoftwareCanvas::SoftwareCanvas(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0u),
      clip_{0, 0, width_, height_} {}

const Pen* SoftwareCanvas::selectPen(const Pen* pen) {
  const Pen* previous = pen_;
  pen_ = pen;
  return previous;
}

void SoftwareCanvas::moveTo(int x, int y) {
  penX_ = x;
  penY_ = y;
}

void SoftwareCanvas::setClipRect(const HalfOpenRect& rect) {
  clip_ = intersect(rect, HalfOpenRect{0, 0, width_, height_});
}

void SoftwareCanvas::resetClip() {
  clip_ = HalfOpenRect{0, 0, width_, height_};
}

void SoftwareCanvas::fill(std::uint32_t xrgb) {
  std::fill(pixels_.begin(), pixels_.end(), xrgb);
}

Colour SoftwareCanvas::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return colourOfPixel(pixels_[static_cast<std::size_t>(y) * width_ + x]);
}

void SoftwareCanvas::readPixels(const HalfOpenRect& rect, std::uint32_t* out) const {
  const HalfOpenRect inside = intersect(rect, HalfOpenRect{0, 0, width_, height_});
  for (int y = rect.top; y < rect.bottom; ++y) {
    std::uint32_t* row = out + static_cast<std::ptrdiff_t>(y - rect.top) * rect.width();
    if (y < inside.top || y >= inside.bottom || isEmpty(inside)) {
      std::fill(row, row + rect.width(), 0u);
      continue;
    }
    std::fill(row, row + (inside.left - rect.left), 0u);
    const std::uint32_t* from = &pixels_[static_cast<std::size_t>(y) * width_ + inside.left];
    // The top byte is not part of the colour, as pixel() says.
    copyRgbRow(row + (inside.left - rect.left), from, static_cast<std::size_t>(inside.width()));
    std::fill(row + (inside.right - rect.left), row + rect.width(), 0u);
  }
}

void SoftwareCanvas::drawImage(const ImageView& image, const HalfOpenRect& dest,
                               const HalfOpenRect& src) {
  if (!image.pixels || image.width <= 0 || image.height <= 0) return;
  const int destW = dest.right - dest.left;
  const int destH = dest.bottom - dest.top;
  const int srcW = src.right - src.left;
  const int srcH = src.bottom - src.top;
  if (destW == 0 || destH == 0 || srcW == 0 || srcH == 0) return;

  // The destination as a normalised rectangle, limited to the clip rectangle.
  const HalfOpenRect d{std::min(dest.left, dest.right), std::min(dest.top, dest.bottom),
                       std::max(dest.left, dest.right), std::max(dest.top, dest.bottom)};
  const HalfOpenRect visible = intersect(d, clip_);
  if (isEmpty(visible)) return;

  if (destW == srcW && destH == srcH && destW > 0 && destH > 0) {
    copyUnscaled(image, dest, src, visible);
  } else if (std::abs(srcW) == 1 && std::abs(srcH) == 1) {
    fillFromOnePixel(image, src, visible);
  } else {
    drawStretched(image, dest, src, visible);
  }
}

void SoftwareCanvas::copyUnscaled(const ImageView& image, const HalfOpenRect& dest,
                                  const HalfOpenRect& src, const HalfOpenRect& visible) {
  // Destination pixel (x, y) shows source (x - dx + sx, ...). Only the part
  // of src inside the picture is copied.
  const long long x0 =
      std::max<long long>(visible.left, dest.left + std::max(0LL, -1LL * src.left));
  const long long x1 = std::min<long long>(
      visible.right, dest.left + (image.width - static_cast<long long>(src.left)));
  const long long y0 = std::max<long long>(visible.top, dest.top + std::max(0LL, -1LL * src.top));
  const long long y1 = std::min<long long>(
      visible.bottom, dest.top + (image.height - static_cast<long long>(src.top)));
  if (x0 >= x1 || y0 >= y1) return;
  for (long long y = y0; y < y1; ++y) {
    const std::uint32_t* from = image.pixels +
                                static_cast<std::size_t>(y - dest.top + src.top) * image.width +
                                (x0 - dest.left + src.left);
    std::copy(from, from + (x1 - x0), &pixels_[static_cast<std::size_t>(y) * width_ + x0]);
  }
}

void SoftwareCanvas::fillFromOnePixel(const ImageView& image, const HalfOpenRect& src,
                                      const HalfOpenRect& visible) {
  // One source pixel stretched: every destination pixel shows it (the
  // nearest-pixel map of a one-pixel span is its start, whichever way it
  // runs). Hull pictures are cleared this way, thousands of pixels each.
  if (src.left < 0 || src.left >= image.width || src.top < 0 || src.top >= image.height) return;
  const std::uint32_t p = image.pixels[static_cast<std::size_t>(src.top) * image.width + src.left];
  for (int y = visible.top; y < visible.bottom; ++y) {
    fillRow(&pixels_[static_cast<std::size_t>(y) * width_ + visible.left],
            static_cast<std::size_t>(visible.width()), p);
  }
}

void SoftwareCanvas::drawStretched(const ImageView& image, const HalfOpenRect& dest,
                                   const HalfOpenRect& src, const HalfOpenRect& visible) {
  // A destination or source given right to left, or bottom to top, mirrors.
  AxisMap mx = makeAxis(src.left, src.right - src.left, dest.right - dest.left);
  AxisMap my = makeAxis(src.top, src.bottom - src.top, dest.bottom - dest.top);
  const int left = std::min(dest.left, dest.right);
  const int top = std::min(dest.top, dest.bottom);
  // Source column of every visible destination column, -1 outside the picture.
  std::vector<int> columns(static_cast<std::size_t>(visible.width()));
  for (int x = visible.left; x < visible.right; ++x) {
    long long sx = mx.at(static_cast<long long>(x) - left);
    columns[static_cast<std::size_t>(x - visible.left)] =
        (sx < 0 || sx >= image.width) ? -1 : static_cast<int>(sx);
  }
  for (int y = visible.top; y < visible.bottom; ++y) {
    long long sy = my.at(static_cast<long long>(y) - top);
    if (sy < 0 || sy >= image.height) continue;
    const std::uint32_t* row = image.pixels + static_cast<std::size_t>(sy) * image.width;
    std::uint32_t* out = &pixels_[static_cast<std::size_t>(y) * width_ + visible.left];
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (columns[i] >= 0) out[i] = row[columns[i]];
    }
  }
}

void SoftwareCanvas::drawTransparent(const ImageView& image, int x, int y) {
  if (!image.pixels || image.width <= 0 || image.height <= 0) return;
  HalfOpenRect placed{x, y, x + image.width, y + image.height};
  HalfOpenRect visible = intersect(placed, clip_);
  if (isEmpty(visible)) return;
  const std::size_t count = static_cast<std::size_t>(visible.width());
  for (int py = visible.top; py < visible.bottom; ++py) {
    const std::uint32_t* row =
        image.pixels + static_cast<std::size_t>(py - y) * image.width + (visible.left - x);
    overlayRow(&pixels_[static_cast<std::size_t>(py) * width_ + visible.left], row, count);
  }
}

void SoftwareCanvas::copyRect(Canvas& dest, const HalfOpenRect& rect) const {
  if (auto* window = dynamic_cast<WindowSurface*>(&dest)) {
    // A window's picture takes only the pixels that differ, and notes them.
    const HalfOpenRect r = intersect(rect, HalfOpenRect{0, 0, width_, height_});
    if (!isEmpty(r)) window->receive(ImageView{pixels_.data(), width_, height_}, r);
    return;
  }
  auto* target = dynamic_cast<SoftwareCanvas*>(&dest);
  if (!target) {
    // Another kind of surface: hand it our pixels as a picture. It applies
    // its own clip rectangle, as a blit into a window would.
    ImageView view{pixels_.data(), width_, height_};
    dest.drawImage(view, rect, rect);
    return;
  }
  HalfOpenRect r = intersect(intersect(rect, HalfOpenRect{0, 0, width_, height_}),
                             HalfOpenRect{0, 0, target->width_, target->height_});
  if (isEmpty(r)) return;
  for (int y = r.top; y < r.bottom; ++y) {
    const std::uint32_t* from = &pixels_[static_cast<std::size_t>(y) * width_ + r.left];
    std::copy(from, from + r.width(),
              &target->pixels_[static_cast<std::size_t>(y) * target->width_ + r.left]);
  }
}
