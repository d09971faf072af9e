// Lines on the software canvas: start drawn, end left out, the position
// moving on, clipping that keeps exactly the pixels of the whole line.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/software/canvas/software_canvas.h"

namespace {

constexpr std::uint32_t kInk = 0x00FF8040;

const Pen& inkPen() {
  static const Pen pen(colourOfPixel(kInk));
  return pen;
}

std::vector<std::pair<int, int>> inked(const SoftwareCanvas& c) {
  std::vector<std::pair<int, int>> out;
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      if (c.pixels()[y * c.width() + x] == kInk) out.emplace_back(x, y);
    }
  }
  return out;
}

// Checks the inked pixels against the ideal line: at most one per step along
// the longer axis, only on the steps from the start (inclusive) to the end
// (exclusive), each within half a pixel of the line, and exactly one on every
// such step whose ideal point lies well inside the surface.
void expectIdealLine(const SoftwareCanvas& c, long long x0, long long y0, long long x1,
                     long long y1) {
  using Wide = __int128;
  const long long dx = x1 - x0, dy = y1 - y0;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const long long n = xMajor ? std::llabs(dx) : std::llabs(dy);
  const long long a0 = xMajor ? x0 : y0, da = xMajor ? dx : dy;
  const long long b0 = xMajor ? y0 : x0, db = xMajor ? dy : dx;
  const int majorCount = xMajor ? c.width() : c.height();
  const int minorCount = xMajor ? c.height() : c.width();
  for (int a = 0; a < majorCount; ++a) {
    const long long step = (da > 0) ? a - a0 : a0 - a;
    int hits = 0;
    for (int b = 0; b < minorCount; ++b) {
      const int x = xMajor ? a : b, y = xMajor ? b : a;
      if (c.pixels()[y * c.width() + x] != kInk) continue;
      ++hits;
      ASSERT_TRUE(step >= 0 && step < n) << "pixel " << x << "," << y << " off the line's steps";
      // |(b - b0) * n - step * db| <= n / 2, in exact integers.
      Wide err = Wide{b - b0} * n - Wide{step} * db;
      if (err < 0) err = -err;
      EXPECT_LE(static_cast<long long>(2 * err), n) << "pixel " << x << "," << y << " strays";
    }
    EXPECT_LE(hits, 1) << "major coordinate " << a;
    if (step < 0 || step >= n) continue;
    const long long ideal = static_cast<long long>(Wide{b0} + Wide{db} * step / n);
    if (ideal >= 1 && ideal < minorCount - 1) {
      EXPECT_EQ(hits, 1) << "major coordinate " << a;
    }
  }
}

struct LineCase {
  int x0, y0, x1, y1;
};

class LineDirections : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineDirections, DrawsStartLeavesOutEndAndFollowsTheIdealLine) {
  const LineCase lc = GetParam();
  SoftwareCanvas c(64, 64);
  c.selectPen(&inkPen());
  c.moveTo(lc.x0, lc.y0);
  c.lineTo(lc.x1, lc.y1);
  const long long n = std::max(std::abs(lc.x1 - lc.x0), std::abs(lc.y1 - lc.y0));
  EXPECT_EQ(static_cast<long long>(inked(c).size()), n);
  EXPECT_EQ(c.pixel(lc.x0, lc.y0), colourOfPixel(kInk));
  EXPECT_EQ(c.pixel(lc.x1, lc.y1), 0u);
  expectIdealLine(c, lc.x0, lc.y0, lc.x1, lc.y1);
}

INSTANTIATE_TEST_SUITE_P(AllOctants, LineDirections,
                         ::testing::Values(LineCase{5, 10, 50, 20},  // shallow, right-down
                                           LineCase{50, 20, 5, 10},  // shallow, left-up
                                           LineCase{5, 20, 50, 10},  // shallow, right-up
                                           LineCase{50, 10, 5, 20},  // shallow, left-down
                                           LineCase{10, 5, 20, 60},  // steep, down-right
                                           LineCase{20, 60, 10, 5},  // steep, up-left
                                           LineCase{20, 5, 10, 60},  // steep, down-left
                                           LineCase{10, 60, 20, 5},  // steep, up-right
                                           LineCase{3, 3, 40, 40},   // diagonal
                                           LineCase{40, 3, 3, 40},   // anti-diagonal
                                           LineCase{0, 30, 63, 30},  // horizontal
                                           LineCase{30, 63, 30, 0},  // vertical, upwards
                                           LineCase{7, 7, 8, 7},     // one pixel
                                           LineCase{7, 7, 9, 8}));   // a half step

// Where a line passes exactly half way between two pixels, GDI picks one by
// octant: x-major lines going down and y-major lines going right take the
// pixel nearer the start, the others the one farther from it. Each line from
// (10, 10) has two such halves, at its second and fourth pixels.
TEST(Line, HalfWayStepsFollowGdiPerOctant) {
  struct TieCase {
    const char* octant;
    int dx, dy;
    std::vector<std::pair<int, int>> pixels;
  };
  const TieCase cases[] = {
      {"x-major, right and down", 4, 2, {{10, 10}, {11, 10}, {12, 11}, {13, 11}}},
      {"x-major, left and down", -4, 2, {{7, 11}, {8, 11}, {9, 10}, {10, 10}}},
      {"x-major, right and up", 4, -2, {{13, 8}, {11, 9}, {12, 9}, {10, 10}}},
      {"x-major, left and up", -4, -2, {{7, 8}, {8, 9}, {9, 9}, {10, 10}}},
      {"y-major, down and right", 2, 4, {{10, 10}, {10, 11}, {11, 12}, {11, 13}}},
      {"y-major, up and right", 2, -4, {{11, 7}, {11, 8}, {10, 9}, {10, 10}}},
      {"y-major, down and left", -2, 4, {{10, 10}, {9, 11}, {9, 12}, {8, 13}}},
      {"y-major, up and left", -2, -4, {{8, 7}, {9, 8}, {9, 9}, {10, 10}}},
  };
  for (const TieCase& t : cases) {
    SoftwareCanvas c(24, 24);
    c.selectPen(&inkPen());
    c.moveTo(10, 10);
    c.lineTo(10 + t.dx, 10 + t.dy);
    std::vector<std::pair<int, int>> want = t.pixels;
    // inked() lists pixels row by row.
    std::sort(want.begin(), want.end(),
              [](auto a, auto b) { return a.second != b.second ? a.second < b.second : a < b; });
    EXPECT_EQ(inked(c), want) << t.octant;
  }
}

TEST(Line, CurrentPositionMovesToTheEndPoint) {
  SoftwareCanvas c(32, 32);
  c.selectPen(&inkPen());
  c.moveTo(2, 2);
  c.lineTo(10, 2);
  EXPECT_EQ(c.pixel(10, 2), 0u);
  c.lineTo(10, 12);  // continues from (10, 2), which it now draws
  EXPECT_EQ(c.pixel(10, 2), colourOfPixel(kInk));
  EXPECT_EQ(c.pixel(10, 11), colourOfPixel(kInk));
  EXPECT_EQ(c.pixel(10, 12), 0u);
  EXPECT_EQ(inked(c).size(), 18u);
}

TEST(Line, ZeroLengthDrawsNothing) {
  SoftwareCanvas c(16, 16);
  c.selectPen(&inkPen());
  c.moveTo(5, 5);
  c.lineTo(5, 5);
  EXPECT_TRUE(inked(c).empty());
}

TEST(Line, SelectPenReturnsThePreviousPen) {
  SoftwareCanvas c(8, 8);
  Pen red(rgb(255, 0, 0));
  Pen blue(rgb(0, 0, 255));
  EXPECT_EQ(c.selectPen(&red), nullptr);
  EXPECT_EQ(c.selectPen(&blue), &red);
  c.moveTo(0, 0);
  c.lineTo(4, 0);
  EXPECT_EQ(c.pixel(0, 0), rgb(0, 0, 255));
  EXPECT_EQ(c.selectPen(nullptr), &blue);
}

// Draws the same line on a big canvas and on a small window of it whose
// origin sits at (ox, oy) of the big one.
void expectSameAsOnBigCanvas(int x0, int y0, int x1, int y1, const HalfOpenRect* clip) {
  constexpr int kOx = 150, kOy = 150;
  SoftwareCanvas big(400, 400);
  big.selectPen(&inkPen());
  big.moveTo(x0 + kOx, y0 + kOy);
  big.lineTo(x1 + kOx, y1 + kOy);

  SoftwareCanvas small(100, 100);
  small.selectPen(&inkPen());
  if (clip) small.setClipRect(*clip);
  small.moveTo(x0, y0);
  small.lineTo(x1, y1);

  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) {
      const bool inClip =
          !clip || (x >= clip->left && x < clip->right && y >= clip->top && y < clip->bottom);
      const Colour want = inClip ? big.pixel(x + kOx, y + kOy) : 0u;
      ASSERT_EQ(small.pixel(x, y), want) << "pixel " << x << "," << y;
    }
  }
}

TEST(LineClipping, PartlyOffTheSurfaceKeepsTheVisiblePixels) {
  expectSameAsOnBigCanvas(-80, -30, 190, 130, nullptr);
  expectSameAsOnBigCanvas(190, 130, -80, -30, nullptr);
  expectSameAsOnBigCanvas(20, -120, 70, 230, nullptr);
  expectSameAsOnBigCanvas(99, 50, 140, 51, nullptr);
}

TEST(LineClipping, ClipRectangleKeepsTheLinePixelsInsideIt) {
  const HalfOpenRect clip{20, 25, 61, 70};
  expectSameAsOnBigCanvas(0, 0, 99, 99, &clip);
  expectSameAsOnBigCanvas(90, 5, 10, 95, &clip);
  expectSameAsOnBigCanvas(-10, 40, 120, 44, &clip);
}

TEST(LineClipping, ManyLinesAndClipRectanglesAgreeWithTheUnclippedLine) {
  std::uint32_t state = 12345;
  auto next = [&](int range) {
    state = state * 1664525u + 1013904223u;
    return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(range));
  };
  for (int i = 0; i < 400; ++i) {
    const int x0 = next(400) - 150, y0 = next(400) - 150;
    const int x1 = next(400) - 150, y1 = next(400) - 150;
    const int cl = next(90), ct = next(90);
    const HalfOpenRect clip{cl, ct, cl + 1 + next(100 - cl), ct + 1 + next(100 - ct)};
    SCOPED_TRACE(::testing::Message() << x0 << "," << y0 << " -> " << x1 << "," << y1);
    expectSameAsOnBigCanvas(x0, y0, x1, y1, i % 4 == 0 ? nullptr : &clip);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(LineClipping, HugeCoordinatesDrawTheVisibleStretch) {
  struct Huge {
    long long x0, y0, x1, y1;
  };
  const Huge cases[] = {
      {-2000000000LL, -1000000000LL, 2000000000LL, 1000000000LL},  // slope 1/2 through 0,0
      {INT_MIN, 5, INT_MAX, 5},                                    // across the whole row
      {31, INT_MIN, 33, INT_MAX},                                  // nearly vertical
      {INT_MAX, INT_MAX, INT_MIN, INT_MIN},                        // diagonal, backwards
  };
  for (const Huge& h : cases) {
    SCOPED_TRACE(::testing::Message() << h.x0 << "," << h.y0 << " -> " << h.x1 << "," << h.y1);
    SoftwareCanvas c(64, 64);
    c.selectPen(&inkPen());
    c.moveTo(static_cast<int>(h.x0), static_cast<int>(h.y0));
    c.lineTo(static_cast<int>(h.x1), static_cast<int>(h.y1));
    EXPECT_FALSE(inked(c).empty());
    expectIdealLine(c, h.x0, h.y0, h.x1, h.y1);
  }
  SoftwareCanvas row(64, 64);
  row.selectPen(&inkPen());
  row.moveTo(INT_MIN, 5);
  row.lineTo(INT_MAX, 5);
  EXPECT_EQ(inked(row).size(), 64u);
}

// The pixels of a line straight from the rounding rule, one major coordinate
// of the surface at a time: nothing shared with the canvas's stepping or its
// clipping, and exact for any length.
void drawByFormula(std::vector<std::uint32_t>& pixels, int width, int height,
                   const HalfOpenRect& clip, long long x0, long long y0, long long x1,
                   long long y1) {
  using Wide = __int128;
  const long long dx = x1 - x0, dy = y1 - y0;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const long long n = xMajor ? std::llabs(dx) : std::llabs(dy);
  const long long m = xMajor ? std::llabs(dy) : std::llabs(dx);
  if (n == 0) return;
  const long long a0 = xMajor ? x0 : y0, b0 = xMajor ? y0 : x0;
  const long long aDir = (xMajor ? dx : dy) > 0 ? 1 : -1;
  const long long bDir = ((xMajor ? dy : dx) > 0) - ((xMajor ? dy : dx) < 0);
  // Halves go toward the start when the minor axis runs the positive way.
  const long long bias = bDir > 0 ? 1 : 0;
  for (long long a = 0; a < (xMajor ? width : height); ++a) {
    const long long i = (a - a0) * aDir;
    if (i < 0 || i >= n) continue;
    const long long off = static_cast<long long>((Wide{2} * i * m + n - bias) / (Wide{2} * n));
    const long long b = b0 + bDir * off;
    const long long x = xMajor ? a : b, y = xMajor ? b : a;
    if (x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom) continue;
    pixels[static_cast<std::size_t>(y * width + x)] = kInk;
  }
}

// Thousands of random lines of every direction and length, short ones inside
// the surface, long ones crossing it and ones with far-away ends, under random
// clip rectangles, each checked pixel for pixel against the formula.
TEST(LineClipping, RandomLinesMatchTheRoundingRuleExactly) {
  constexpr int kW = 97, kH = 83;
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  auto next = [&]() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  auto range = [&](long long lo, long long hi) {  // inclusive
    return lo + static_cast<long long>(next() % static_cast<std::uint64_t>(hi - lo + 1));
  };
  for (int trial = 0; trial < 20000; ++trial) {
    // An end point inside the surface, most of the time.
    const long long x0 = range(-3, kW + 2), y0 = range(-3, kH + 2);
    long long x1 = 0, y1 = 0;
    switch (trial % 4) {
      case 0:  // short lines, the usual case
        x1 = x0 + range(-12, 12), y1 = y0 + range(-12, 12);
        break;
      case 1:  // any length up to 600 in any direction
        x1 = x0 + range(-600, 600), y1 = y0 + range(-600, 600);
        break;
      case 2:  // far-away ends
        x1 = range(INT_MIN, INT_MAX), y1 = range(INT_MIN, INT_MAX);
        break;
      default: {  // horizontal, vertical, diagonal and anti-diagonal
        const long long len = range(-300, 300);
        const long long kind = range(0, 3);
        x1 = x0 + (kind == 1 ? 0 : len);
        y1 = y0 + (kind == 0 ? 0 : kind == 3 ? -len : len);
        break;
      }
    }
    x1 = std::clamp<long long>(x1, INT_MIN, INT_MAX);
    y1 = std::clamp<long long>(y1, INT_MIN, INT_MAX);
    // The start is the far one half of the time, so both ends get clipped.
    long long sx = x0, sy = y0, ex = x1, ey = y1;
    if (trial % 8 >= 4) std::swap(sx, ex), std::swap(sy, ey);

    HalfOpenRect clip{0, 0, kW, kH};
    if (trial % 3 != 0) {
      const int l = static_cast<int>(range(0, kW - 1)), t = static_cast<int>(range(0, kH - 1));
      clip = HalfOpenRect{l, t, static_cast<int>(range(l + 1, kW)),
                          static_cast<int>(range(t + 1, kH))};
    }
    SoftwareCanvas c(kW, kH);
    c.fill(0x00010203);
    c.selectPen(&inkPen());
    c.setClipRect(clip);
    c.moveTo(static_cast<int>(sx), static_cast<int>(sy));
    c.lineTo(static_cast<int>(ex), static_cast<int>(ey));

    std::vector<std::uint32_t> want(static_cast<std::size_t>(kW * kH), 0x00010203);
    drawByFormula(want, kW, kH, clip, sx, sy, ex, ey);
    for (int i = 0; i < kW * kH; ++i) {
      ASSERT_EQ(c.pixels()[i], want[static_cast<std::size_t>(i)])
          << "pixel " << i % kW << "," << i / kW << " of " << sx << "," << sy << " -> " << ex << ","
          << ey << " clipped to " << clip.left << "," << clip.top << "," << clip.right << ","
          << clip.bottom;
    }
  }
}

// Lines wholly inside a large surface, up to and past 2048 steps, where the
// canvas changes how it steps; the start and end both inside, in every octant.
TEST(LineClipping, LongLinesInsideTheSurfaceMatchTheRoundingRule) {
  struct Shape {
    int width, height, lines;
  };
  const Shape shapes[] = {{1030, 1030, 150}, {2100, 90, 150}, {90, 2100, 150}};
  std::uint64_t state = 0x2545F4914F6CDD1Dull;
  auto range = [&](int lo, int hi) {  // inclusive
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return lo + static_cast<int>(state % static_cast<std::uint64_t>(hi - lo + 1));
  };
  for (const Shape& shape : shapes) {
    const HalfOpenRect all{0, 0, shape.width, shape.height};
    SoftwareCanvas c(shape.width, shape.height);
    c.selectPen(&inkPen());
    std::vector<std::uint32_t> want(static_cast<std::size_t>(shape.width) * shape.height);
    for (int line = 0; line < shape.lines; ++line) {
      int x0 = range(0, shape.width - 1), y0 = range(0, shape.height - 1);
      int x1 = range(0, shape.width - 1), y1 = range(0, shape.height - 1);
      if (line % 3 == 0) {  // the longest lines the surface holds
        x0 = range(0, 2), x1 = shape.width - 1 - range(0, 2);
        y0 = range(0, 2), y1 = shape.height - 1 - range(0, 2);
        if (line % 2) std::swap(x0, x1);
        if (line % 4 == 3) std::swap(y0, y1);
      }
      c.fill(0);
      std::fill(want.begin(), want.end(), 0u);
      c.moveTo(x0, y0);
      c.lineTo(x1, y1);
      drawByFormula(want, shape.width, shape.height, all, x0, y0, x1, y1);
      const std::uint32_t* got = c.pixels();
      const std::size_t count = want.size();
      std::size_t first = 0;
      while (first < count && got[first] == want[first]) ++first;
      ASSERT_EQ(first, count) << "pixel " << first % shape.width << "," << first / shape.width
                              << " of " << x0 << "," << y0 << " -> " << x1 << "," << y1;
    }
  }
}

TEST(LineClipping, LineOutsideTheClipDrawsNothing) {
  SoftwareCanvas c(64, 64);
  c.selectPen(&inkPen());
  c.setClipRect(HalfOpenRect{10, 10, 20, 20});
  c.moveTo(0, 30);
  c.lineTo(63, 40);
  c.moveTo(-1000, -1000);
  c.lineTo(-10, 5000);
  EXPECT_TRUE(inked(c).empty());
}

}  // namespace
