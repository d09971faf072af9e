#include "engine/portable_math.h"

#include <cstdint>
#include <limits>

#include "engine/float_bits.h"

// Each function first evaluates in double, with an error far below a float's
// half unit. When the double result sits so close to a point half way between
// two floats that the error could push it either way (about one argument in
// ten million), the value is computed again in double-double arithmetic
// (about 106 bits), which settles the rounding.
namespace portable {
namespace {

// A bound on the relative error of the double evaluations, with a wide margin.
constexpr double kFastError = 0x1p-46;

// Double-double numbers: hi + lo with |lo| at most half a unit of hi.
struct Dd {
  double hi;
  double lo;
};

constexpr Dd twoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

constexpr Dd quickTwoSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// Dekker's exact product, without fused multiply-add (which not every target
// has, and which the build turns off).
constexpr Dd twoProduct(double a, double b) {
  constexpr double kSplit = 134217729.0;  // 2^27 + 1
  const double ca = kSplit * a;
  const double ah = ca - (ca - a);
  const double al = a - ah;
  const double cb = kSplit * b;
  const double bh = cb - (cb - b);
  const double bl = b - bh;
  const double p = a * b;
  return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

constexpr Dd add(Dd a, Dd b) {
  Dd s = twoSum(a.hi, b.hi);
  const Dd t = twoSum(a.lo, b.lo);
  s.lo += t.hi;
  s = quickTwoSum(s.hi, s.lo);
  s.lo += t.lo;
  return quickTwoSum(s.hi, s.lo);
}

constexpr Dd negate(Dd a) {
  return {-a.hi, -a.lo};
}

constexpr Dd mul(Dd a, Dd b) {
  Dd p = twoProduct(a.hi, b.hi);
  p.lo += a.hi * b.lo + a.lo * b.hi;
  return quickTwoSum(p.hi, p.lo);
}

constexpr Dd div(Dd a, Dd b) {
  const double q1 = a.hi / b.hi;
  Dd r = add(a, negate(mul(b, {q1, 0.0})));
  const double q2 = r.hi / b.hi;
  r = add(r, negate(mul(b, {q2, 0.0})));
  const double q3 = r.hi / b.hi;
  return add(quickTwoSum(q1, q2), {q3, 0.0});
}

constexpr Dd kHalfPi = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};
constexpr Dd kPiDd = {0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53};

// 2/pi in binary, 384 bits, most significant first: enough for the largest
// float's reduction by pi/2 with over a hundred bits to spare.
constexpr std::uint32_t kTwoOverPiBits[] = {0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0,
                                            0xDB629599, 0x3C439041, 0xFE5163AB, 0xDEBBC561,
                                            0xB7246E3A, 0x424DD2E0, 0x06492EEA, 0x09D1921C};
constexpr int kTwoOverPiWords = sizeof kTwoOverPiBits / sizeof kTwoOverPiBits[0];

// The 32 bits of 2/pi starting at bit k (0-based, after the binary point).
constexpr std::uint32_t twoOverPiWord(int k) {
  auto word = [](int i) -> std::uint64_t { return i < kTwoOverPiWords ? kTwoOverPiBits[i] : 0; };
  const std::uint64_t pair = (word(k / 32) << 32) | word(k / 32 + 1);
  return static_cast<std::uint32_t>(pair >> (32 - k % 32));
}

// The 32 bits from bit low up of a number held in 32-bit words, least
// significant first; bits outside the number read as zero.
std::uint32_t bitsFrom(const std::uint32_t* words, int count, int low) {
  const int index = low >= 0 ? low / 32 : -((31 - low) / 32);
  auto word = [&](int i) -> std::uint64_t { return i >= 0 && i < count ? words[i] : 0; };
  const std::uint64_t pair = word(index) | (word(index + 1) << 32);
  return static_cast<std::uint32_t>(pair >> (low - 32 * index));
}

// Taylor coefficients 1/n!, alternating in sign by pairs as sin and cos need:
// kTaylor[n] = (-1)^(n/2) / n!.
constexpr int kTaylorTerms = 36;
struct TaylorTable {
  Dd c[kTaylorTerms];
};
constexpr TaylorTable makeTaylor() {
  TaylorTable t{};
  Dd f = {1.0, 0.0};
  for (int n = 0; n < kTaylorTerms; ++n) {
    if (n > 0) f = div(f, {static_cast<double>(n), 0.0});
    t.c[n] = (n / 2) % 2 ? negate(f) : f;
  }
  return t;
}
constexpr TaylorTable kTaylor = makeTaylor();

// x = (q + f) * pi/2 with q an integer (only q mod 4 matters) and |f| <= 1/2;
// r = f * pi/2. The product x * 2/pi is formed exactly from the float's
// integer mantissa and a window of the bits of 2/pi (Payne and Hanek's
// method), so the remainder keeps its accuracy for any float.
struct Reduced {
  int quadrant;
  Dd r;
};

Reduced reduce(float x) {
  const std::uint32_t bits = floatBits(x);
  const bool negative = bits >> 31;
  // Up to a little beyond pi/4 the series needs no reduction.
  if ((bits & 0x7FFFFFFF) <= floatBits(0.7853982f)) {
    return {0, {static_cast<double>(x), 0.0}};
  }
  const int biased = static_cast<int>((bits >> 23) & 0xFF);
  const std::uint32_t mantissa = (bits & 0x7FFFFF) | 0x800000u;
  const int scale = biased - 150;  // |x| = mantissa * 2^scale
  // Bits of 2/pi before bit scale - 1 (1-based) contribute multiples of 4 only.
  const int first = scale - 1 > 1 ? scale - 1 : 1;
  // product = mantissa * (bits first .. first + 191 of 2/pi as an integer),
  // in 32-bit words, least significant first.
  constexpr int kWindowWords = 6;
  constexpr int kProductWords = kWindowWords + 1;
  std::uint32_t product[kProductWords] = {};
  std::uint64_t carry = 0;
  for (int w = 0; w < kWindowWords; ++w) {
    const std::uint32_t window = twoOverPiWord(first - 1 + 32 * (kWindowWords - 1 - w));
    carry += static_cast<std::uint64_t>(window) * mantissa;
    product[w] = static_cast<std::uint32_t>(carry);
    carry >>= 32;
  }
  product[kWindowWords] = static_cast<std::uint32_t>(carry);
  // |x| * 2/pi = product / 2^point: two bits of quadrant above the point, the
  // fraction's first 128 bits below it.
  const int point = first + 32 * kWindowWords - 1 - scale;
  auto chunk = [&](int low) -> std::uint64_t { return bitsFrom(product, kProductWords, low); };
  int quadrant = static_cast<int>(chunk(point) & 3);
  std::uint64_t hi = (chunk(point - 32) << 32) | chunk(point - 64);
  std::uint64_t lo = (chunk(point - 96) << 32) | chunk(point - 128);
  const bool roundedUp = hi >> 63;
  if (roundedUp) {  // fraction >= 1/2: take the next quadrant and a negative f
    ++quadrant;
    lo = ~lo + 1;
    hi = ~hi + (lo == 0 ? 1 : 0);
  }
  auto exact = [](std::uint64_t v, double scaleBy) {
    return twoSum(static_cast<double>(v >> 32) * 0x1p32 * scaleBy,
                  static_cast<double>(v & 0xFFFFFFFFu) * scaleBy);
  };
  Dd r = mul(add(exact(hi, 0x1p-64), exact(lo, 0x1p-128)), kHalfPi);
  if (roundedUp != negative) r = negate(r);
  if (negative) quadrant = -quadrant;
  return {quadrant & 3, r};
}

// sin (odd) or cos (even) of |r| <= pi/4 by Taylor series, in double and in
// double-double.
double seriesFast(double r, bool odd) {
  const double r2 = r * r;
  const int last = odd ? 19 : 18;
  double s = kTaylor.c[last].hi;
  for (int n = last - 2; n >= 0; n -= 2) s = s * r2 + kTaylor.c[n].hi;
  return odd ? s * r : s;
}

Dd seriesExact(Dd r, bool odd) {
  const Dd r2 = mul(r, r);
  const int last = odd ? kTaylorTerms - 1 : kTaylorTerms - 2;
  Dd s = kTaylor.c[last];
  for (int n = last - 2; n >= 0; n -= 2) s = add(mul(s, r2), kTaylor.c[n]);
  return odd ? mul(s, r) : s;
}

// The float nearest hi + lo.
float roundDd(Dd v) {
  const float f = static_cast<float>(v.hi);
  const double gap = v.hi - static_cast<double>(f);
  if (gap == 0.0 || v.lo == 0.0) return f;
  // v.hi may be exactly half way between f and its neighbour on gap's side;
  // then lo decides.
  const std::uint32_t fb = floatBits(f);
  const bool awayFromZero = (gap > 0.0) == ((fb >> 31) == 0);
  const float other = floatFromBits(awayFromZero ? fb + 1 : fb - 1);
  if (static_cast<double>(other) - v.hi != v.hi - static_cast<double>(f)) return f;
  return (v.lo > 0.0) == (other > f) ? other : f;
}

// The float nearest fast when its error cannot change the rounding, otherwise
// the double-double value exact() computes.
template <typename Exact>
float settle(double fast, Exact exact) {
  if (fast == 0.0) return static_cast<float>(fast);  // keeps the sign of zero
  const double margin = (fast < 0 ? -fast : fast) * kFastError;
  const float low = static_cast<float>(fast - margin);
  if (low == static_cast<float>(fast + margin)) return low;
  return roundDd(exact());
}

float sinOrCos(float x, bool cosine) {
  if (!(x - x == 0.0f)) return x - x;  // infinity or NaN
  const Reduced red = reduce(x);
  const int q = (red.quadrant + (cosine ? 1 : 0)) & 3;
  const bool odd = q % 2 == 0;  // sin of r in quadrants 0 and 2
  const bool negative = q >= 2;
  const double fast = seriesFast(red.r.hi, odd);
  return settle(negative ? -fast : fast, [&] {
    const Dd v = seriesExact(red.r, odd);
    return negative ? negate(v) : v;
  });
}

// atan(k/16) for k = 0 .. 16, as double-double.
constexpr Dd kAtanSixteenths[] = {
    {0.0, 0.0},
    {0x1.ff55bb72cfdeap-5, -0x1.c934d86d23f1dp-60},
    {0x1.fd5ba9aac2f6ep-4, -0x1.cd37686760c17p-59},
    {0x1.7b97b4bce5b02p-3, 0x1.347b0b4f881cap-58},
    {0x1.f5b75f92c80ddp-3, 0x1.8ab6e3cf7afbdp-57},
    {0x1.362773707ebccp-2, -0x1.963a544b672d8p-57},
    {0x1.6f61941e4def1p-2, -0x1.c63aae6f6e918p-56},
    {0x1.a64eec3cc23fdp-2, -0x1.24dec1b50b7ffp-56},
    {0x1.dac670561bb4fp-2, 0x1.a2b7f222f65e2p-56},
    {0x1.0657e94db30d0p-1, -0x1.d5b495f6349e6p-56},
    {0x1.1e00babdefeb4p-1, -0x1.928df287a668fp-58},
    {0x1.345f01cce37bbp-1, 0x1.1021137c71102p-55},
    {0x1.4978fa3269ee1p-1, 0x1.2419a87f2a458p-56},
    {0x1.5d58987169b18p-1, 0x1.0028e4bc5e7cap-57},
    {0x1.700a7c5784634p-1, -0x1.8c34d25aadef6p-56},
    {0x1.819d0b7158a4dp-1, -0x1.bf76229d3b917p-56},
    {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},
};

// 1/(2n+1) with alternating signs, the arc tangent's Taylor coefficients.
constexpr int kAtanTerms = 13;
struct AtanTable {
  Dd c[kAtanTerms];
};
constexpr AtanTable makeAtanTable() {
  AtanTable t{};
  for (int n = 0; n < kAtanTerms; ++n) {
    const Dd v = div({1.0, 0.0}, {2.0 * n + 1.0, 0.0});
    t.c[n] = n % 2 ? negate(v) : v;
  }
  return t;
}
constexpr AtanTable kAtanSeries = makeAtanTable();

// The arc tangent of t = num / den in 0 .. 1 (num <= den, both positive):
// atan(t) = atan(c) + atan((t - c) / (1 + t c)) with c the nearest sixteenth,
// leaving an argument below 1/32 for the series.
int nearestSixteenth(double t) {
  return static_cast<int>(t * 16.0 + 0.5);
}

double atanFast(double num, double den) {
  const double t = num / den;
  const int k = nearestSixteenth(t);
  const double c = k / 16.0;
  const double u = (t - c) / (1.0 + t * c);
  const double u2 = u * u;
  double s = kAtanSeries.c[8].hi;
  for (int n = 7; n >= 0; --n) s = s * u2 + kAtanSeries.c[n].hi;
  return kAtanSixteenths[k].hi + s * u;
}

Dd atanExact(double num, double den) {
  const Dd t = div({num, 0.0}, {den, 0.0});
  const int k = nearestSixteenth(t.hi);
  const Dd c = {k / 16.0, 0.0};
  const Dd u = div(add(t, negate(c)), add({1.0, 0.0}, mul(t, c)));
  const Dd u2 = mul(u, u);
  Dd s = kAtanSeries.c[kAtanTerms - 1];
  for (int n = kAtanTerms - 2; n >= 0; --n) s = add(mul(s, u2), kAtanSeries.c[n]);
  return add(kAtanSixteenths[k], mul(s, u));
}

constexpr float withSign(float magnitude, bool negative) {
  return negative ? -magnitude : magnitude;
}

}  // namespace

float sin(float x) {
  return sinOrCos(x, false);
}

float cos(float x) {
  return sinOrCos(x, true);
}

float atan2(float y, float x) {
  if (y != y || x != x) return y + x;
  const bool yNegative = floatBits(y) >> 31;
  const bool xNegative = floatBits(x) >> 31;
  const double ay = yNegative ? -static_cast<double>(y) : y;
  const double ax = xNegative ? -static_cast<double>(x) : x;
  constexpr float kPiFloat = 3.14159274f;      // pi rounded to float
  constexpr float kHalfPiFloat = 1.57079637f;  // pi/2 rounded to float
  constexpr float kQuarterPiFloat = 0.785398185f;
  constexpr float kThreeQuarterPiFloat = 2.35619450f;
  constexpr double inf = std::numeric_limits<double>::infinity();
  if (ay == inf) {
    if (ax == inf) return withSign(xNegative ? kThreeQuarterPiFloat : kQuarterPiFloat, yNegative);
    return withSign(kHalfPiFloat, yNegative);
  }
  if (ax == inf) return withSign(xNegative ? kPiFloat : 0.0f, yNegative);
  if (ay == 0.0) return withSign(xNegative ? kPiFloat : 0.0f, yNegative);
  if (ax == 0.0) return withSign(kHalfPiFloat, yNegative);

  // a = atan(ay / ax) in 0 .. pi/2 from an arc tangent of at most 1, then
  // folded into the quadrant of (x, y).
  const bool steep = ay > ax;
  const double num = steep ? ax : ay;
  const double den = steep ? ay : ax;
  double fast = atanFast(num, den);
  if (steep) fast = kHalfPi.hi - fast;
  if (xNegative) fast = kPiDd.hi - fast;
  const float magnitude = settle(fast, [&] {
    Dd a = atanExact(num, den);
    if (steep) a = add(kHalfPi, negate(a));
    if (xNegative) a = add(kPiDd, negate(a));
    return a;
  });
  return withSign(magnitude, yNegative);
}

}  // namespace portable
