#include "platform/software/drawn_window/window_surface.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__wasm_simd128__)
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

// Boxes open at once; a further one closes the oldest. The copied rectangles
// are a tile or a few wide, with rarely more than a handful of changes side by
// side, and a fixed array spares an allocation a rectangle.
constexpr int kMaxOpenBoxes = 16;

// A rectangle is compared this many rows at a time, each row only for whether
// it differs, before any of them is looked at: for a tile's rows that compare
// has no branch that waits for the pictures' memory, and rows that did not
// change cost nothing more. A row that did is compared again this many pixels
// at a time, one bit a pixel in a word.
constexpr int kBlockRows = 64;
constexpr int kMaskWidth = 64;
#if !defined(__EMSCRIPTEN__)
// Rows this wide or wider are compared by the C library (see anyDiffering).
constexpr int kWideRow = 64;
#endif

// Four pixels at a time in 128-bit lanes, which every x86-64 and the page's
// WebAssembly have; where a lane test or mask has an instruction, it is used.
using Pixels4 = std::uint32_t __attribute__((vector_size(16)));

Pixels4 load4(const std::uint32_t* p) {
  Pixels4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void store4(std::uint32_t* p, Pixels4 v) {
  std::memcpy(p, &v, sizeof v);
}

// Whether any lane is not zero.
bool anySet(Pixels4 v) {
#if defined(__SSE2__)
  __m128i w;
  std::memcpy(&w, &v, sizeof w);
  return _mm_movemask_epi8(_mm_cmpeq_epi32(w, _mm_setzero_si128())) != 0xFFFF;
#elif defined(__wasm_simd128__)
  v128_t w;
  std::memcpy(&w, &v, sizeof w);
  return wasm_v128_any_true(w);
#else
  return (v[0] | v[1] | v[2] | v[3]) != 0;
#endif
}

// Whether any of the n pixels differs; a width known when inlined unrolls.
inline bool anyDiffering(const std::uint32_t* a, const std::uint32_t* b, int n) {
  // A wide row (a text line's, the whole screen's) is seen equal faster by the
  // desktop C library's compare, which uses the widest lanes the processor
  // has; the browser's compares a word at a time.
#if !defined(__EMSCRIPTEN__)
  if (n >= kWideRow) return std::memcmp(a, b, static_cast<std::size_t>(n) * sizeof *a) != 0;
#endif
  if (n < 4) {
    std::uint32_t any = 0;
    for (int i = 0; i < n; ++i) any |= a[i] ^ b[i];
    return any != 0;
  }
  Pixels4 any = load4(a + n - 4) ^ load4(b + n - 4);  // the last four, perhaps again
  // Unrolled, a tile's row is one run of loads with no loop to wait on.
#pragma GCC unroll 8
  for (int i = 0; i + 4 < n; i += 4) any |= load4(a + i) ^ load4(b + i);
  return anySet(any);
}

// Bits 0 to 3 set where the four pixels differ.
unsigned differing4(const std::uint32_t* a, const std::uint32_t* b) {
#if defined(__SSE2__)
  const __m128i equal = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a)),
                                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(b)));
  return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(equal))) ^ 0xFu;
#elif defined(__wasm_simd128__)
  return wasm_i32x4_bitmask(wasm_i32x4_ne(wasm_v128_load(a), wasm_v128_load(b)));
#else
  Pixels4 differs;
  const auto compared = load4(a) != load4(b);  // all ones where they differ
  std::memcpy(&differs, &compared, sizeof differs);
  const Pixels4 bits = differs & Pixels4{1, 2, 4, 8};
  return bits[0] | bits[1] | bits[2] | bits[3];
#endif
}

// Bit i set where pixel i of the n (at most kMaskWidth) differs.
std::uint64_t differing(const std::uint32_t* a, const std::uint32_t* b, int n) {
  std::uint64_t mask = 0;
  int i = 0;
#pragma GCC unroll 16
  for (; i + 4 <= n; i += 4) mask |= static_cast<std::uint64_t>(differing4(a + i, b + i)) << i;
  for (; i < n; ++i) mask |= static_cast<std::uint64_t>(a[i] != b[i]) << i;
  return mask;
}

// Copies n pixels; those already equal are written unchanged.
void copyPixels(const std::uint32_t* from, std::uint32_t* to, int n) {
  int i = 0;
#pragma GCC unroll 16
  for (; i + 4 <= n; i += 4) store4(to + i, load4(from + i));
  for (; i < n; ++i) to[i] = from[i];
}

long area(const HalfOpenRect& r) {
  return static_cast<long>(r.width()) * r.height();
}

// Plain fields, no initialisers: an array of them costs nothing to make.
struct OpenBox {
  int left, top, right, bottom;
  long spanPixels;
  HalfOpenRect box() const { return HalfOpenRect{left, top, right, bottom}; }
};

// Joins the spans of successive rows into boxes. Spans come row by row, top
// down; a box whose bottom is above the row of a new span can grow no more.
class BoxJoiner {
 public:
  explicit BoxJoiner(std::vector<HalfOpenRect>& out) : out_(out) {}
  ~BoxJoiner() {
    for (int i = 0; i < count_; ++i) out_.push_back(open_[i].box());
  }

  // Before the first span of row y: boxes that did not reach the row above are done.
  void startRow(int y) {
    int kept = 0;
    for (int i = 0; i < count_; ++i) {
      if (open_[i].bottom < y) {
        out_.push_back(open_[i].box());
      } else {
        if (kept != i) open_[kept] = open_[i];
        ++kept;
      }
    }
    count_ = kept;
  }

  void add(const HalfOpenRect& span) {
    for (int i = 0; i < count_; ++i) {
      OpenBox& o = open_[i];
      // A box that already took a span of this row has its bottom below it.
      if (o.bottom != span.top) continue;
      if (span.left >= o.right + kSpanGap || o.left >= span.right + kSpanGap) continue;
      const HalfOpenRect joined{std::min(o.left, span.left), o.top, std::max(o.right, span.right),
                                span.bottom};
      const long pixels = o.spanPixels + span.width();
      if (area(joined) * kSpreadDenominator > pixels * kSpreadNumerator + kSpreadSlack) continue;
      o = OpenBox{joined.left, joined.top, joined.right, joined.bottom, pixels};
      return;
    }
    if (count_ == kMaxOpenBoxes) {
      out_.push_back(open_[0].box());
      std::copy(open_ + 1, open_ + count_, open_);
      --count_;
    }
    open_[count_++] = OpenBox{span.left, span.top, span.right, span.bottom, span.width()};
  }

 private:
  std::vector<HalfOpenRect>& out_;
  OpenBox open_[kMaxOpenBoxes];  // the first count_ are open, the rest left unset
  int count_ = 0;
};

// Joins the runs of differing pixels of one row, left to right, into spans
// while fewer than kSpanGap equal pixels lie between them, and hands the
// spans to boxes.
class SpanJoiner {
 public:
  SpanJoiner(int y, BoxJoiner& boxes) : y_(y), boxes_(boxes) { boxes.startRow(y); }
  ~SpanJoiner() {
    if (first_ >= 0) boxes_.add(HalfOpenRect{first_, y_, end_, y_ + 1});
  }

  // The runs of set bits in mask, bit 0 being pixel x.
  void addRuns(std::uint64_t mask, int x) {
    int at = x;
    while (mask != 0) {
      const int skip = std::countr_zero(mask);
      at += skip;
      mask >>= skip;  // skip < 64: mask is not zero
      const int length = std::countr_one(mask);
      if (first_ < 0 || at - end_ >= kSpanGap) {
        if (first_ >= 0) boxes_.add(HalfOpenRect{first_, y_, end_, y_ + 1});
        first_ = at;
      }
      at += length;
      end_ = at;
      mask = length < kMaskWidth ? mask >> length : 0;
    }
  }

 private:
  int y_;
  BoxJoiner& boxes_;
  int first_ = -1;
  int end_ = 0;
};

// Bit r of the result: whether row r of the n pixels wide, rows high block
// differs. The width is a constant where the caller knows it.
template <class Width>
std::uint64_t differingRows(const std::uint32_t* in, int inPitch, const std::uint32_t* out,
                            int outPitch, Width n, int rows) {
  std::uint64_t changed = 0;
  for (int r = 0; r < rows; ++r) {
    const bool differs = anyDiffering(in + static_cast<std::ptrdiff_t>(r) * inPitch,
                                      out + static_cast<std::ptrdiff_t>(r) * outPitch, n);
    changed |= static_cast<std::uint64_t>(differs) << r;
  }
  return changed;
}

// Copies rows [top, top + rows) of the rectangle [left, left + width) that
// differ, noting their spans. The width is a constant where the caller knows it.
template <class Width>
void copyChangedBlock(const std::uint32_t* in, int inPitch, std::uint32_t* out, int outPitch,
                      int left, Width width, int top, int rows, BoxJoiner& boxes) {
  std::uint64_t changedRows = differingRows(in + left, inPitch, out + left, outPitch, width, rows);
  while (changedRows != 0) {
    const int r = std::countr_zero(changedRows);
    changedRows &= changedRows - 1;
    const std::uint32_t* rowIn = in + static_cast<std::ptrdiff_t>(r) * inPitch + left;
    std::uint32_t* rowOut = out + static_cast<std::ptrdiff_t>(r) * outPitch + left;
    SpanJoiner spans(top + r, boxes);
    for (int x = 0; x < width; x += kMaskWidth) {
      const int n = std::min(kMaskWidth, width - x);
      spans.addRuns(differing(rowIn + x, rowOut + x, n), left + x);
      copyPixels(rowIn + x, rowOut + x, n);
    }
  }
}

}  // namespace

void copyChangedPixels(const std::uint32_t* from, int fromPitch, std::uint32_t* to, int toPitch,
                       const HalfOpenRect& rect, std::vector<HalfOpenRect>& changed) {
  // Most rectangles are one tile wide: that width as a constant unrolls the compare.
  constexpr std::integral_constant<int, 32> kTileWidth;
  const int width = rect.width();
  BoxJoiner boxes(changed);
  for (int top = rect.top; top < rect.bottom; top += kBlockRows) {
    const int rows = std::min(kBlockRows, rect.bottom - top);
    const std::uint32_t* in = from + static_cast<std::ptrdiff_t>(top) * fromPitch;
    std::uint32_t* out = to + static_cast<std::ptrdiff_t>(top) * toPitch;
    if (width == kTileWidth) {
      copyChangedBlock(in, fromPitch, out, toPitch, rect.left, kTileWidth, top, rows, boxes);
    } else {
      copyChangedBlock(in, fromPitch, out, toPitch, rect.left, width, top, rows, boxes);
    }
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
  // The next frame notes about as many: room for them at once, not by doubling.
  changed_.reserve(out.size());
  return out;
}
