// One-pixel lines with the classic rules: the start point is drawn, the end
// point is not, and the current position moves to the end point.
//
// Step i along the longer axis (0 <= i < n, n = the longer delta) lands on the
// shorter axis at offset round(i * m / n) (m = the shorter delta). A half, where
// the line passes exactly between two pixels, goes the way GDI's LineTo takes
// it, which depends on the octant: toward the start when the shorter axis runs
// the positive way (x-major lines going down, y-major lines going right), away
// from it otherwise. That is offset floor((2 i m + n - bias) / 2n) with bias 1
// or 0. (A diagonal, |dx| = |dy|, is x-major and has no halves.) Because that
// offset is a closed formula, a line
// that runs far off the surface is clipped by solving for the first and last
// visible step, and the pixels drawn are exactly those the whole line has
// there, however long it is.
//
// Ship hulls are made of thousands of short lines a frame, nearly all of them
// well inside the clip rectangle, so the common case must cost little: such a
// line skips the clipping search altogether, and elsewhere the arithmetic
// stays in 64 bits unless a delta is too long for it.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/software/canvas/software_canvas.h"
#include "platform/software/canvas/wide_integer.h"

namespace {

// Deltas up to this size keep 2 * i * m + n (i < n, m <= n) below 2^63.
constexpr long long kNarrowLimit = 0x7FFFFFFFLL;

struct LineSteps {
  long long n = 0;     // steps along the longer axis (pixels drawn by the whole line)
  long long m = 0;     // length along the shorter axis
  long long bias = 0;  // 1: halves round toward the start, 0: away from it

  bool narrow() const { return n <= kNarrowLimit; }
  // floor((2 * i * m + n - bias) / (2 * n)): the rounded minor offset of step i.
  long long offset(long long i) const {
    if (narrow()) return (2 * i * m + n - bias) / (2 * n);
    long long off = 0, rem = 0;
    split(i, off, rem);
    return off;
  }
  // The offset of step i and the remainder the stepping loop carries on from.
  void split(long long i, long long& off, long long& rem) const {
    if (narrow()) {
      const long long v = 2 * i * m + n - bias;
      off = v / (2 * n);
      rem = v % (2 * n);
      return;
    }
    std::uint64_t q = 0, r = 0;
    wide::mulAddDivide(2 * static_cast<std::uint64_t>(i), static_cast<std::uint64_t>(m),
                       static_cast<std::uint64_t>(n - bias), 2 * static_cast<std::uint64_t>(n), q,
                       r);
    off = static_cast<long long>(q);
    rem = static_cast<long long>(r);
  }
  // First i in [lo, hi] whose offset is at least v, or hi + 1 when none is.
  long long firstAtLeast(long long lo, long long hi, long long v) const {
    long long a = lo, b = hi + 1;
    while (a < b) {
      long long mid = a + (b - a) / 2;
      if (offset(mid) >= v) {
        b = mid;
      } else {
        a = mid + 1;
      }
    }
    return a;
  }
  // Last i in [lo, hi] whose offset is at most v, or lo - 1 when none is.
  long long lastAtMost(long long lo, long long hi, long long v) const {
    return firstAtLeast(lo, hi, v + 1) - 1;
  }
};

// Limits [lo, hi] to the steps whose coordinate start + dir * f(i) lies in
// [min, max], for a coordinate that moves by f(i) = i (major axis) or by the
// rounded offset (minor axis).
void limitMajor(long long start, int dir, long long min, long long max, long long& lo,
                long long& hi) {
  if (dir > 0) {
    lo = std::max(lo, min - start);
    hi = std::min(hi, max - start);
  } else {
    lo = std::max(lo, start - max);
    hi = std::min(hi, start - min);
  }
}

void limitMinor(const LineSteps& steps, long long start, int dir, long long min, long long max,
                long long& lo, long long& hi) {
  if (lo > hi) return;
  if (dir == 0) {
    if (start < min || start > max) hi = lo - 1;
    return;
  }
  long long offLo = dir > 0 ? min - start : start - max;
  long long offHi = dir > 0 ? max - start : start - min;
  long long newLo = steps.firstAtLeast(lo, hi, offLo);
  long long newHi = steps.lastAtMost(lo, hi, offHi);
  lo = newLo;
  hi = newHi;
}

int sign(long long v) {
  return (v > 0) - (v < 0);
}

// Both ends inside the clip rectangle, tested without a branch per comparison
// (the unsigned differences wrap around for coordinates left of or above it).
bool bothInside(int x0, int y0, int x1, int y1, const HalfOpenRect& r) {
  const unsigned w = static_cast<unsigned>(r.right) - static_cast<unsigned>(r.left);
  const unsigned h = static_cast<unsigned>(r.bottom) - static_cast<unsigned>(r.top);
  // 1 or 0 rather than a bool, so that the four combine with & (evaluating
  // all of them) and compile to no jumps.
  auto in = [](int v, int from, unsigned size) -> unsigned {
    return static_cast<unsigned>(v) - static_cast<unsigned>(from) < size;
  };
  // An empty rectangle has size 0 on an axis, which no coordinate is inside.
  return (in(x0, r.left, w) & in(x1, r.left, w) & in(y0, r.top, h) & in(y1, r.top, h)) != 0;
}

// Draws `count` pixels from index `at`: one major step each pixel, one minor
// step whenever the carried remainder reaches 2n, which is the offset
// formula's rounding kept up incrementally.
void walk(std::uint32_t* out, std::ptrdiff_t at, std::ptrdiff_t majorStep, std::ptrdiff_t minorStep,
          long long count, long long rem, long long twoM, long long twoN, std::uint32_t colour) {
  for (; count > 0; --count) {
    out[at] = colour;
    at += majorStep;
    rem += twoM;
    // All ones once the remainder reaches 2n, else zero: the carry comes
    // irregularly, and a mispredicted jump costs more than the masking.
    // (rem stays far below 2^62, so the subtraction cannot overflow.)
    const long long carry = (twoN - 1 - rem) >> 63;
    rem -= twoN & carry;
    at += minorStep & carry;
  }
}

// Short lines step the offset in fixed point instead: offset(i) is the top of
// i * m * R + c with R = ceil(2^k / n) and c = 2^(k-1) (bias 0) or
// 2^(k-1) - floor((R - 1) / 2) (bias 1, at least 2^(k-1) - 2^(k-1) / n). That
// is never below (i * m / n + 1/2 - bias / 2n) * 2^k and exceeds it by less
// than n^2 + 1, which stays below 2^k / (2n), the least distance from such a
// value (a multiple of 1 / (2n)) up to the next whole number, as long as
// 2 n^3 + 2 n <= 2^k; so the rounding is exactly the formula's. The step then
// needs no comparison against a remainder, whose chain of dependent
// instructions made every pixel wait for the one before.
constexpr int kFixedBits = 36;
constexpr int kFixedLimit = 2048;  // n below this: 2 * 2047^3 + 2 * 2047 < 2^36
static_assert(2.0 * (kFixedLimit - 1) * (kFixedLimit - 1) * (kFixedLimit - 1) +
                  2.0 * (kFixedLimit - 1) <=
              static_cast<double>(1LL << kFixedBits));

struct Reciprocals {
  std::uint64_t of[kFixedLimit] = {};
  constexpr Reciprocals() {
    for (int n = 1; n < kFixedLimit; ++n) of[n] = ((std::uint64_t{1} << kFixedBits) + n - 1) / n;
  }
};
constexpr Reciprocals kReciprocals;

void walkFixed(std::uint32_t* out, std::ptrdiff_t at, std::ptrdiff_t majorStep,
               std::ptrdiff_t minorStep, int n, int m, int bias, std::uint32_t colour) {
  const std::uint64_t reciprocal = kReciprocals.of[n];
  const std::uint64_t slope = static_cast<std::uint64_t>(m) * reciprocal;
  std::uint64_t acc = (std::uint64_t{1} << (kFixedBits - 1)) -
                      (((reciprocal - 1) >> 1) & -static_cast<std::uint64_t>(bias));
  for (int count = n; count > 0; --count) {
    out[at] = colour;
    const std::uint64_t before = acc >> kFixedBits;
    acc += slope;
    // The offset grows by 0 or 1 a step; a mask, not a branch, adds it.
    const std::ptrdiff_t carry = static_cast<std::ptrdiff_t>((acc >> kFixedBits) - before);
    at += majorStep + (minorStep & -carry);
  }
}

// A line with both ends inside the clip rectangle lies wholly inside it (its
// pixels stay in the box the ends span), so it needs no clipping, and its
// deltas are as small as the surface. Step 0 has offset 0 and remainder
// n - bias.
void drawUnclipped(std::uint32_t* out, int stride, int x0, int y0, int x1, int y1,
                   std::uint32_t colour) {
  const int dx = x1 - x0, dy = y1 - y0;
  const int ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
  // With no movement on the minor axis the carry never comes, so its step
  // direction may be either.
  const std::ptrdiff_t stepX = dx < 0 ? -1 : 1;
  const std::ptrdiff_t stepY = dy < 0 ? -std::ptrdiff_t{stride} : stride;
  const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y0) * stride + x0;
  // Chosen by masks: the direction is random from line to line, and a
  // mispredicted branch would cost more than the whole choice.
  const std::ptrdiff_t yMajor = -static_cast<std::ptrdiff_t>(ax < ay);
  const int n = static_cast<int>((ax & ~yMajor) | (ay & yMajor));
  const int m = static_cast<int>((ay & ~yMajor) | (ax & yMajor));
  const std::ptrdiff_t majorStep = (stepX & ~yMajor) | (stepY & yMajor);
  const std::ptrdiff_t minorStep = (stepY & ~yMajor) | (stepX & yMajor);
  // Halves toward the start when the minor axis runs the positive way.
  const int bias = static_cast<int>(((dy > 0) & ~yMajor) | ((dx > 0) & yMajor));
  if (n < kFixedLimit) {
    walkFixed(out, at, majorStep, minorStep, n, m, bias, colour);
  } else {
    walk(out, at, majorStep, minorStep, n, n - bias, 2LL * m, 2LL * n, colour);
  }
}

// Any other line: the steps whose pixels lie in the clip rectangle are solved
// for, so that a line reaching far off the surface costs no more than the
// pixels it draws. Kept out of line, so that the short lines above do not pay
// for its registers and stack.
__attribute__((noinline)) void drawClipped(std::uint32_t* out, long long stride,
                                           const HalfOpenRect& clip, int x0, int y0, int x, int y,
                                           std::uint32_t colour) {
  const long long dx = static_cast<long long>(x) - x0;
  const long long dy = static_cast<long long>(y) - y0;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  LineSteps steps;
  steps.n = xMajor ? std::llabs(dx) : std::llabs(dy);
  steps.m = xMajor ? std::llabs(dy) : std::llabs(dx);
  steps.bias = (xMajor ? dy : dx) > 0 ? 1 : 0;
  if (steps.n == 0 || clip.right <= clip.left || clip.bottom <= clip.top) return;

  const long long a0 = xMajor ? x0 : y0;  // major-axis start
  const long long b0 = xMajor ? y0 : x0;  // minor-axis start
  const int aDir = sign(xMajor ? dx : dy);
  const int bDir = sign(xMajor ? dy : dx);
  const long long aMin = xMajor ? clip.left : clip.top;
  const long long aMax = (xMajor ? clip.right : clip.bottom) - 1;
  const long long bMin = xMajor ? clip.top : clip.left;
  const long long bMax = (xMajor ? clip.bottom : clip.right) - 1;

  long long lo = 0, hi = steps.n - 1;  // the end point (step n) is never drawn
  limitMajor(a0, aDir, aMin, aMax, lo, hi);
  limitMinor(steps, b0, bDir, bMin, bMax, lo, hi);
  if (lo > hi) return;

  long long off = 0, rem = 0;
  steps.split(lo, off, rem);
  const long long a = a0 + aDir * lo;
  const long long b = b0 + bDir * off;
  const long long px = xMajor ? a : b;
  const long long py = xMajor ? b : a;
  walk(out, static_cast<std::ptrdiff_t>(py * stride + px), xMajor ? aDir : aDir * stride,
       xMajor ? bDir * stride : bDir, hi - lo + 1, rem, 2 * steps.m, 2 * steps.n, colour);
}

}  // namespace

void SoftwareCanvas::lineTo(int x, int y) {
  const int x0 = penX_, y0 = penY_;
  penX_ = x;
  penY_ = y;
  // The pen in effect when none is selected is black, as on a fresh device context.
  const std::uint32_t colour = pen_ ? pixelOfColour(pen_->colour()) : 0u;
  if (bothInside(x0, y0, x, y, clip_)) {
    drawUnclipped(pixels_.data(), width_, x0, y0, x, y, colour);
  } else {
    drawClipped(pixels_.data(), width_, clip_, x0, y0, x, y, colour);
  }
}
