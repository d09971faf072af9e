// The window's picture takes copies of the back buffer pixel by pixel where
// they differ: what it notes must hold every changed pixel (or the window
// would show a stale one), lie inside the copied rectangle, and stay close to
// the pixels that changed.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/software/canvas/software_canvas.h"
#include "platform/software/drawn_window/window_surface.h"

namespace {

constexpr int kW = 96;
constexpr int kH = 80;  // more rows than the copy compares at a time
constexpr std::uint32_t kBackground = 0x00203040;

struct Point {
  int x, y;
};

struct Case {
  const char* name;
  HalfOpenRect rect;           // copied
  std::vector<Point> changed;  // pixels of the source that differ from the window
  int maxBoxes;                // boxes the copy may note at most
};

bool inside(const HalfOpenRect& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

long area(const HalfOpenRect& r) {
  return static_cast<long>(r.width()) * r.height();
}

std::vector<Point> diagonal(int x, int y, int length) {
  std::vector<Point> out;
  for (int i = 0; i < length; ++i) out.push_back({x + i, y + i});
  return out;
}

std::vector<Point> block(int x, int y, int w, int h) {
  std::vector<Point> out;
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) out.push_back({x + i, y + j});
  }
  return out;
}

// Pixels strewn over the rectangle (a fixed sequence), some rows busy, some empty.
std::vector<Point> strewn(const HalfOpenRect& r, int count) {
  std::vector<Point> out;
  unsigned state = 12345;
  for (int i = 0; i < count; ++i) {
    state = state * 1103515245u + 12345u;
    const int x = r.left + static_cast<int>((state >> 8) % static_cast<unsigned>(r.width()));
    const int y = r.top + static_cast<int>((state >> 20) % static_cast<unsigned>(r.height()));
    out.push_back({x, y});
  }
  return out;
}

std::vector<Point> joined(std::vector<Point> a, const std::vector<Point>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(CopyChangedPixels, NotesEveryChangedPixelInsideTheRectangleAndCopiesExactly) {
  const std::vector<Case> cases = {
      {"nothing changed", {0, 0, kW, kH}, {}, 0},
      {"one pixel", {0, 0, kW, kH}, {{17, 9}}, 1},
      {"first and last pixel of the rectangle", {8, 4, 40, 36}, {{8, 4}, {39, 35}}, 2},
      {"a block", {0, 0, kW, kH}, block(10, 20, 12, 7), 1},
      {"a diagonal line", {0, 0, kW, kH}, diagonal(3, 5, 40), 40},
      {"two blocks far apart", {0, 0, kW, kH}, joined(block(2, 2, 4, 4), block(60, 40, 8, 8)), 2},
      {"changes outside the rectangle", {32, 0, 64, 32}, {{5, 5}, {70, 40}, {40, 10}}, 1},
      {"two pixels far apart on one row", {0, 30, kW, 31}, {{0, 30}, {95, 30}}, 2},
      {"a tile-wide rectangle",
       {32, 8, 64, 40},
       joined(diagonal(32, 8, 32), block(40, 20, 5, 5)),
       32},
      {"a rectangle wider than a tile, narrower than a wide row",
       {7, 10, 52, 50},
       joined(joined(block(8, 12, 3, 3), diagonal(20, 20, 20)), {{51, 45}, {7, 30}}),
       23},
      {"a block across the rows compared at a time", {0, 0, kW, kH}, block(20, 58, 6, 12), 1},
      {"a rectangle narrower than four pixels", {40, 0, 43, kH}, {{41, 3}, {42, 70}}, 2},
      {"pixels strewn over a wide rectangle", {3, 2, 93, 78}, strewn({3, 2, 93, 78}, 300), 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint32_t> window(kW * kH, kBackground);
    std::vector<std::uint32_t> source = window;
    std::uint32_t value = 1;
    for (const Point& p : c.changed) source[p.y * kW + p.x] = 0x00FF0000u | value++;
    const std::vector<std::uint32_t> windowBefore = window;

    std::vector<HalfOpenRect> boxes;
    copyChangedPixels(source.data(), kW, window.data(), kW, c.rect, boxes);

    long changedInside = 0;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const std::size_t i = static_cast<std::size_t>(y * kW + x);
        if (!inside(c.rect, x, y)) {
          EXPECT_EQ(window[i], windowBefore[i]) << "outside the rectangle at " << x << "," << y;
          continue;
        }
        EXPECT_EQ(window[i], source[i]) << "not copied at " << x << "," << y;
        if (windowBefore[i] == source[i]) continue;
        ++changedInside;
        bool noted = false;
        for (const HalfOpenRect& b : boxes) noted = noted || inside(b, x, y);
        EXPECT_TRUE(noted) << "changed but not noted at " << x << "," << y;
      }
    }
    long noted = 0;
    for (const HalfOpenRect& b : boxes) {
      EXPECT_FALSE(isEmpty(b));
      EXPECT_EQ(intersect(b, c.rect), b) << "a box beyond the rectangle";
      noted += area(b);
    }
    EXPECT_LE(static_cast<int>(boxes.size()), c.maxBoxes);
    EXPECT_LE(noted, 2 * changedInside + 8 * static_cast<long>(boxes.size()));
  }
}

// Copies from a back buffer: the first one notes what differs, the same copy
// again notes nothing, and a redraw of the same pixels notes nothing either.
TEST(WindowSurface, TakesOnlyWhatDiffersFromTheBackBuffer) {
  SoftwareCanvas back(kW, kH);
  back.fill(kBackground);
  WindowSurface window(kW, kH);
  window.fill(kBackground);
  back.pixels()[10 * kW + 20] = 0x00FFFFFF;
  const HalfOpenRect marked{0, 0, 64, 32};
  back.copyRect(window, marked);
  const std::vector<HalfOpenRect> first = window.takeChanged();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0], (HalfOpenRect{20, 10, 21, 11}));
  EXPECT_EQ(window.pixels()[10 * kW + 20], 0x00FFFFFFu);

  back.copyRect(window, marked);
  EXPECT_TRUE(window.takeChanged().empty());
  back.pixels()[10 * kW + 20] = 0x00FFFFFF;  // drawn again, the same
  back.copyRect(window, marked);
  EXPECT_TRUE(window.takeChanged().empty());
}

// A picture of another size is drawn as any picture is, its rectangle noted whole.
TEST(WindowSurface, APictureOfAnotherSizeIsNotedWhole) {
  WindowSurface window(kW, kH);
  std::vector<std::uint32_t> small(8 * 8, 0x00112233);
  window.receive(ImageView{small.data(), 8, 8}, HalfOpenRect{0, 0, 8, 8});
  const std::vector<HalfOpenRect> noted = window.takeChanged();
  ASSERT_EQ(noted.size(), 1u);
  EXPECT_EQ(noted[0], (HalfOpenRect{0, 0, 8, 8}));
  EXPECT_EQ(window.pixels()[7 * kW + 7], 0x00112233u);
}

}  // namespace
