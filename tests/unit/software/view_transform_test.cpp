// The window's view of the game picture, both ways of filling the window:
// where the picture goes, the pixels the sharp scaler makes (hard edges, at
// most one mixed pixel between two game pixels), the pointer mapped back to
// the game pixel under it, and the window rectangle a changed game rectangle
// needs presenting; and which way the space picks until the player does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/software/scaling/scaling_choice.h"
#include "platform/software/scaling/sharp_scaler.h"
#include "platform/software/scaling/view_transform.h"

namespace {

constexpr int kGameW = 288;
constexpr int kGameH = 576;

std::string sizeName(int w, int h) {
  return std::to_string(w) + " x " + std::to_string(h);
}

TEST(ViewTransform, SharpFillsTheSpaceKeepingTheShapeCentred) {
  struct Case {
    int windowW, windowH, areaW, areaH;
    int left, top, width, height, scale;
  };
  const Case cases[] = {
      {1920, 1080, kGameW, kGameH, 690, 0, 540, 1080, 2},     // the height decides
      {390 * 3, 844 * 3, kGameW, 596, 0, 55, 1170, 2421, 5},  // a phone: the width
      {1500, 1500, kGameW, 596, 387, 0, 725, 1500, 3},        // rounded to the nearest
      {576, 1152, kGameW, kGameH, 0, 0, 576, 1152, 2},        // exactly twice
      {200, 300, kGameW, kGameH, 0, 0, kGameW, kGameH, 1},    // too small: whole at 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(sizeName(c.windowW, c.windowH));
    const ViewTransform v =
        ViewTransform::fit(ScalingMode::Sharp, c.windowW, c.windowH, c.areaW, c.areaH);
    EXPECT_EQ(v.left, c.left);
    EXPECT_EQ(v.top, c.top);
    EXPECT_EQ(v.width, c.width);
    EXPECT_EQ(v.height, c.height);
    EXPECT_EQ(v.scale, c.scale);
  }
}

TEST(ViewTransform, WholeMapsBackByItsBlocks) {
  const ViewTransform v = ViewTransform::fit(ScalingMode::Whole, 2560, 1600, kGameW, 596);
  ASSERT_EQ(v.scale, 2);
  ASSERT_EQ(v.left, 992);
  ASSERT_EQ(v.top, 204);
  EXPECT_EQ(v.areaX(992), 0);
  EXPECT_EQ(v.areaX(993), 0);
  EXPECT_EQ(v.areaX(994), 1);
  EXPECT_EQ(v.areaX(991), -1) << "the black just left of the picture";
  EXPECT_EQ(v.areaY(204 + 2 * 320 + 1), 320);
  EXPECT_EQ(v.areaY(203), -1);
  EXPECT_EQ(v.areaX(992 + 2 * kGameW), kGameW) << "just right of it";
  EXPECT_EQ(v.windowRect({3, 4, 5, 9}), (HalfOpenRect{998, 212, 1002, 222}));
}

// One column (or row) of a game picture of `count` pixels, neighbours in
// colours far apart, through a sharp view `size` window pixels long.
struct Line {
  std::vector<std::uint32_t> out;
  ViewTransform view;
  static std::uint32_t colour(int i) {
    return static_cast<std::uint32_t>(((i * 53) & 0xFF) << 16 | ((i * 101) & 0xFF) << 8 |
                                      ((i & 1) ? 0xF0 : 0x10));
  }
};

Line scaleLine(int count, int size) {
  std::vector<std::uint32_t> picture(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) picture[static_cast<std::size_t>(i)] = Line::colour(i);
  Line line;
  line.view = ViewTransform::fit(ScalingMode::Sharp, size, size, count, 1);
  line.view.top = 0;  // one window row, at the top
  line.view.height = 1;
  line.out.assign(static_cast<std::size_t>(size), 0);
  SharpScaler scaler;
  scaler.prepare(line.view);
  scaler.scale(picture.data(), count, HalfOpenRect{0, 0, size, 1}, line.out.data(), size, size, 1,
               0);
  return line;
}

// Whether p is a mix of game pixels left and left + 1 with a share of the
// right one in [lo, hi] (256ths).
bool mixOf(std::uint32_t p, int left, int lo, int hi) {
  for (int share = lo; share <= hi; ++share)
    if (mixPixels(Line::colour(left), Line::colour(left + 1), share) == p) return true;
  return false;
}

TEST(SharpScaler, EveryEdgeStaysHardAndAClickReachesThePixelUnderIt) {
  for (const auto& [count, size] : std::vector<std::pair<int, int>>{
           {576, 1080}, {288, 540}, {288, 1170}, {596, 725}, {7, 11}, {5, 10}, {100, 230}}) {
    SCOPED_TRACE(sizeName(count, size));
    const Line line = scaleLine(count, size);
    ASSERT_EQ(line.view.width, size);
    std::vector<int> pure(static_cast<std::size_t>(count), 0);
    std::vector<int> mixedAtEdge(static_cast<std::size_t>(count), 0);  // edge right of pixel i
    int mixed = 0;
    for (int x = 0; x < size; ++x) {
      const int under = line.view.areaX(x);
      ASSERT_GE(under, 0);
      ASSERT_LT(under, count);
      const std::uint32_t p = line.out[static_cast<std::size_t>(x)];
      if (p == Line::colour(under)) {
        ++pure[static_cast<std::size_t>(under)];
        continue;
      }
      // A mix across one edge of the pixel under the centre, that pixel the
      // larger part of it.
      const bool right = under + 1 < count && mixOf(p, under, 1, 128);
      const bool left = under > 0 && mixOf(p, under - 1, 128, 255);
      ASSERT_TRUE(right || left) << "window pixel " << x;
      const int edge = right ? under : under - 1;
      ++mixed;
      EXPECT_EQ(++mixedAtEdge[static_cast<std::size_t>(edge)], 1)
          << "a second mixed pixel at the edge right of game pixel " << edge;
    }
    // Not the nearest game pixel alone (uneven blocks): a smooth reduction.
    if (size % count != 0) {
      EXPECT_GT(mixed, 0);
    }
    // From twice up, every game pixel shows its own colour somewhere.
    if (size >= 2 * count) {
      for (int i = 0; i < count; ++i)
        EXPECT_GE(pure[static_cast<std::size_t>(i)], 1) << "game pixel " << i;
    }
  }
}

TEST(SharpScaler, AWholeScaleIsSquareBlocks) {
  const Line line = scaleLine(9, 27);
  for (int x = 0; x < 27; ++x)
    EXPECT_EQ(line.out[static_cast<std::size_t>(x)], Line::colour(x / 3)) << "at " << x;
}

TEST(SharpScaler, AChangedGamePixelChangesOnlyItsWindowRect) {
  // A small picture in a window it fills at about 2.3: one game pixel changed,
  // everything scaled again; the differences lie in that pixel's window rect.
  constexpr int kW = 13, kH = 11, kOutW = 37, kOutH = 40;
  std::vector<std::uint32_t> picture(kW * kH);
  for (int i = 0; i < kW * kH; ++i) picture[static_cast<std::size_t>(i)] = 0x010203u * (i % 50);
  const ViewTransform v = ViewTransform::fit(ScalingMode::Sharp, kOutW, kOutH, kW, kH);
  SharpScaler scaler;
  scaler.prepare(v);
  std::vector<std::uint32_t> before(kOutW * kOutH, 0), after(kOutW * kOutH, 0);
  const HalfOpenRect all{0, 0, kOutW, kOutH};
  scaler.scale(picture.data(), kW, all, before.data(), kOutW, kOutW, kOutH, 0);
  for (const auto& [gx, gy] : std::vector<std::pair<int, int>>{{0, 0}, {6, 5}, {12, 10}, {3, 9}}) {
    SCOPED_TRACE(sizeName(gx, gy));
    std::vector<std::uint32_t> changed = picture;
    changed[static_cast<std::size_t>(gy * kW + gx)] = 0xFFFFFF;
    scaler.scale(changed.data(), kW, all, after.data(), kOutW, kOutW, kOutH, 0);
    const HalfOpenRect r = v.windowRect(HalfOpenRect{gx, gy, gx + 1, gy + 1});
    int differing = 0;
    for (int y = 0; y < kOutH; ++y) {
      for (int x = 0; x < kOutW; ++x) {
        const std::size_t i = static_cast<std::size_t>(y * kOutW + x);
        if (before[i] == after[i]) continue;
        ++differing;
        EXPECT_TRUE(x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            << "window pixel " << x << ", " << y << " outside the rect";
      }
    }
    EXPECT_GT(differing, 0);
    // Scaling only that rect over the old picture gives the whole new one.
    std::vector<std::uint32_t> patched = before;
    scaler.scale(changed.data(), kW, r, patched.data(), kOutW, kOutW, kOutH, 0);
    EXPECT_EQ(patched, after);
  }
}

TEST(ScalingChoice, TheSpaceDecidesUntilThePlayerPicks) {
  struct Case {
    ScalingChoice choice;
    int windowW, windowH, areaW, areaH;
    ScalingMode expected;
  };
  const Case cases[] = {
      {ScalingChoice::Auto, 1920, 1080, kGameW, kGameH, ScalingMode::Sharp},  // whole: 53 %
      {ScalingChoice::Auto, 1920, 1200, kGameW, kGameH, ScalingMode::Whole},  // whole: 96 %
      {ScalingChoice::Auto, 576, 1192, kGameW, 596, ScalingMode::Whole},      // a window at 2
      {ScalingChoice::Auto, 1500, 1500, kGameW, 596, ScalingMode::Sharp},     // resized
      {ScalingChoice::Whole, 1920, 1080, kGameW, kGameH, ScalingMode::Whole},
      {ScalingChoice::Sharp, 576, 1192, kGameW, 596, ScalingMode::Sharp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(sizeName(c.windowW, c.windowH));
    EXPECT_EQ(scalingModeFor(c.choice, c.windowW, c.windowH, c.areaW, c.areaH), c.expected);
  }
  EXPECT_EQ(switchedScaling(ScalingMode::Whole), ScalingChoice::Sharp);
  EXPECT_EQ(switchedScaling(ScalingMode::Sharp), ScalingChoice::Whole);
}

TEST(ScalingChoice, KeptAsTextAndUnknownTextIsAuto) {
  for (ScalingChoice c : {ScalingChoice::Whole, ScalingChoice::Sharp, ScalingChoice::Auto})
    EXPECT_EQ(scalingChoiceFromText(scalingChoiceText(c)), c);
  EXPECT_EQ(scalingChoiceFromText("Sharp!"), ScalingChoice::Auto);
}

}  // namespace
