// One-pixel lines with the classic rules: the start point is drawn, the end
// point is not, and the current position moves to the end point.
//
// Step i along the longer axis (0 <= i < n, n = the longer delta) lands on the
// shorter axis at offset round(i * m / n), halves rounded away from the start
// (m = the shorter delta). Because that offset is a closed formula, a line
// that runs far off the surface is clipped by solving for the first and last
// visible step, and the pixels drawn are exactly those the whole line has
// there, however long it is.
#include <algorithm>
#include <cstdlib>

#include "platform/software/software_canvas.h"

namespace {

using Wide = __int128;

struct LineSteps {
  long long n = 0;  // steps along the longer axis (pixels drawn by the whole line)
  long long m = 0;  // length along the shorter axis
  long long offset(long long i) const {
    return static_cast<long long>((Wide{2} * i * m + n) / (Wide{2} * n));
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

}  // namespace

void SoftwareCanvas::lineTo(int x, int y) {
  const long long x0 = penX_, y0 = penY_;
  penX_ = x;
  penY_ = y;

  const long long dx = static_cast<long long>(x) - x0;
  const long long dy = static_cast<long long>(y) - y0;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  LineSteps steps;
  steps.n = xMajor ? std::llabs(dx) : std::llabs(dy);
  steps.m = xMajor ? std::llabs(dy) : std::llabs(dx);
  if (steps.n == 0 || clip_.right <= clip_.left || clip_.bottom <= clip_.top) return;

  const long long a0 = xMajor ? x0 : y0;  // major-axis start
  const long long b0 = xMajor ? y0 : x0;  // minor-axis start
  const int aDir = sign(xMajor ? dx : dy);
  const int bDir = sign(xMajor ? dy : dx);
  const long long aMin = xMajor ? clip_.left : clip_.top;
  const long long aMax = (xMajor ? clip_.right : clip_.bottom) - 1;
  const long long bMin = xMajor ? clip_.top : clip_.left;
  const long long bMax = (xMajor ? clip_.bottom : clip_.right) - 1;

  long long lo = 0, hi = steps.n - 1;  // the end point (step n) is never drawn
  limitMajor(a0, aDir, aMin, aMax, lo, hi);
  limitMinor(steps, b0, bDir, bMin, bMax, lo, hi);
  if (lo > hi) return;

  // The pen in effect when none is selected is black, as on a fresh device context.
  const std::uint32_t colour = pen_ ? pixelOfColour(pen_->colour()) : 0u;
  const long long twoN = 2 * steps.n;
  const long long twoM = 2 * steps.m;
  const Wide start = Wide{2} * lo * steps.m + steps.n;
  long long off = static_cast<long long>(start / twoN);
  long long rem = static_cast<long long>(start % twoN);
  const long long stride = width_;
  for (long long i = lo; i <= hi; ++i) {
    long long a = a0 + aDir * i;
    long long b = b0 + bDir * off;
    long long px = xMajor ? a : b;
    long long py = xMajor ? b : a;
    pixels_[static_cast<std::size_t>(py * stride + px)] = colour;
    rem += twoM;
    if (rem >= twoN) {
      rem -= twoN;
      ++off;
    }
  }
}
