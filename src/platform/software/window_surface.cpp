#include "platform/software/window_surface.h"

#include <algorithm>
#include <cstring>

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

namespace {

// Equal pixels this many in a row end a changed span: two sparks far apart on
// one row are sent as two spans, not as the whole row between them.
constexpr int kSpanGap = 8;

// A box grows by the next row's span while it stays at most this many times
// the span pixels it holds (plus a little, so that a thin diagonal line does
// not become one box a row): fewer boxes cost less to present, and the bytes
// sent stay close to the pixels that changed.
constexpr long kSpreadNumerator = 3;
constexpr long kSpreadDenominator = 2;
constexpr long kSpreadSlack = 8;

constexpr int kPrefetchRows = 2;
constexpr int kPixelsPerLine = 16;  // in a 64-byte cache line

#if defined(__wasm_simd128__)

// Eight pixels at a time in the browser's 128-bit lanes: most of what is
// compared is equal, and a busy frame compares a good part of the screen.
bool eightEqual(const std::uint32_t* a, const std::uint32_t* b) {
  const v128_t d = wasm_v128_or(wasm_v128_xor(wasm_v128_load(a), wasm_v128_load(b)),
                                wasm_v128_xor(wasm_v128_load(a + 4), wasm_v128_load(b + 4)));
  return !wasm_v128_any_true(d);
}

#else

// Eight pixels at a time through the compiler's vector extension (the width
// every x86-64 has, twice): most of what is compared is equal, and a busy
// frame compares a good part of the screen.
using Pixels4 = std::uint32_t __attribute__((vector_size(16)));

bool eightEqual(const std::uint32_t* a, const std::uint32_t* b) {
  Pixels4 a0, a1, b0, b1;
  std::memcpy(&a0, a, sizeof a0);
  std::memcpy(&a1, a + 4, sizeof a1);
  std::memcpy(&b0, b, sizeof b0);
  std::memcpy(&b1, b + 4, sizeof b1);
  const Pixels4 d = (a0 ^ b0) | (a1 ^ b1);
  std::uint64_t half[2];
  std::memcpy(half, &d, sizeof half);
  return (half[0] | half[1]) == 0;
}

#endif

// The first x in [from, to) where the rows differ, or `to` when none does.
int firstDiffering(const std::uint32_t* a, const std::uint32_t* b, int from, int to) {
  int x = from;
  while (x + 8 <= to && eightEqual(a + x, b + x)) x += 8;
  while (x < to && a[x] == b[x]) ++x;
  return x;
}

// The same for a whole row of the rectangle, most often equal. The desktop C
// library's compare is the fastest way to see that; the browser's compares a
// word at a time, slower than the loop above.
int firstDifferingInRow(const std::uint32_t* a, const std::uint32_t* b, int from, int to) {
#if !defined(__EMSCRIPTEN__)
  if (std::memcmp(a + from, b + from, static_cast<std::size_t>(to - from) * sizeof *a) == 0)
    return to;
#endif
  return firstDiffering(a, b, from, to);
}

long area(const HalfOpenRect& r) {
  return static_cast<long>(r.width()) * r.height();
}

struct OpenBox {
  HalfOpenRect box;
  long spanPixels;
  bool grew;  // in the row being scanned
};

class BoxJoiner {
 public:
  explicit BoxJoiner(std::vector<HalfOpenRect>& out) : out_(out) {}
  ~BoxJoiner() {
    for (const OpenBox& o : open_) out_.push_back(o.box);
  }

  void add(const HalfOpenRect& span) {
    for (OpenBox& o : open_) {
      if (o.grew || o.box.bottom != span.top) continue;
      if (span.left >= o.box.right + kSpanGap || o.box.left >= span.right + kSpanGap) continue;
      const HalfOpenRect joined{std::min(o.box.left, span.left), o.box.top,
                                std::max(o.box.right, span.right), span.bottom};
      const long pixels = o.spanPixels + span.width();
      if (area(joined) * kSpreadDenominator > pixels * kSpreadNumerator + kSpreadSlack) continue;
      o = OpenBox{joined, pixels, true};
      return;
    }
    open_.push_back(OpenBox{span, span.width(), true});
  }
  // Boxes that did not grow in this row are done.
  void endRow() {
    std::size_t kept = 0;
    for (OpenBox& o : open_) {
      if (o.grew) {
        o.grew = false;
        open_[kept++] = o;
      } else {
        out_.push_back(o.box);
      }
    }
    open_.resize(kept);
  }

 private:
  std::vector<HalfOpenRect>& out_;
  std::vector<OpenBox> open_;
};

}  // namespace

void copyChangedPixels(const std::uint32_t* from, int fromPitch, std::uint32_t* to, int toPitch,
                       const HalfOpenRect& rect, std::vector<HalfOpenRect>& changed) {
  BoxJoiner boxes(changed);
  for (int y = rect.top; y < rect.bottom; ++y) {
    const std::uint32_t* in = from + static_cast<std::ptrdiff_t>(y) * fromPitch;
    std::uint32_t* out = to + static_cast<std::ptrdiff_t>(y) * toPitch;
    if (y + kPrefetchRows < rect.bottom) {
      // Both pictures are larger than a core's cache and the rectangles are
      // narrow, so the next rows are asked for ahead of the compare.
      for (int x = rect.left; x < rect.right; x += kPixelsPerLine) {
        __builtin_prefetch(in + kPrefetchRows * static_cast<std::ptrdiff_t>(fromPitch) + x);
        __builtin_prefetch(out + kPrefetchRows * static_cast<std::ptrdiff_t>(toPitch) + x);
      }
    }
    int x = firstDifferingInRow(in, out, rect.left, rect.right);
    while (x < rect.right) {
      const int first = x;
      int end = x + 1;  // one past the last differing pixel of the span
      for (;;) {
        const int next = firstDiffering(in, out, end, std::min(rect.right, end + kSpanGap));
        if (next == std::min(rect.right, end + kSpanGap)) break;
        end = next + 1;
      }
      std::copy(in + first, in + end, out + first);
      boxes.add(HalfOpenRect{first, y, end, y + 1});
      x = firstDiffering(in, out, end, rect.right);
    }
    boxes.endRow();
  }
}

void WindowSurface::receive(const ImageView& from, const HalfOpenRect& rect) {
  if (from.width != width() || from.height != height() || !from.pixels || !compare_) {
    drawImage(from, rect, rect);
    note(rect);
    return;
  }
  const HalfOpenRect r = intersect(rect, clip());
  if (isEmpty(r)) return;
  copyChangedPixels(from.pixels, from.width, pixels(), width(), r, changed_);
}

void WindowSurface::note(const HalfOpenRect& rect) {
  const HalfOpenRect n = intersect(rect, clip());
  if (!isEmpty(n)) changed_.push_back(n);
}

std::vector<HalfOpenRect> WindowSurface::takeChanged() {
  std::vector<HalfOpenRect> out;
  out.swap(changed_);
  return out;
}
