#include "engine/dirty_grid.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine_fakes.h"

namespace {

// A grid of its own per test; the game's global one is left alone.
struct Grid : DirtyGrid {
  std::vector<HalfOpenRect> rects(int buffer, const HalfOpenRect* within = nullptr) {
    std::vector<HalfOpenRect> out;
    for (const HalfOpenRect* r = firstRect(buffer, within); r; r = nextRect(buffer, within)) {
      out.push_back(*r);
      if (out.size() > 200) break;  // an endless enumeration fails the test, not the run
    }
    return out;
  }
  TileRect cur(int index) const { return tile(currentBuffer, index); }
};

::testing::AssertionResult tileIs(const TileRect& t, int l, int tp, int r, int b) {
  if (t.left == l && t.top == tp && t.right == r && t.bottom == b)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "tile is (" << int(t.left) << "," << int(t.top) << ","
                                       << int(t.right) << "," << int(t.bottom) << ")";
}

bool clean(const TileRect& t) {
  return t.left == 0 && t.top == 0 && t.right == 0 && t.bottom == 0;
}

int dirtyTiles(const Grid& g, int buffer) {
  int n = 0;
  for (int i = 0; i < DirtyGrid::kTiles; ++i) n += clean(g.tile(buffer, i)) ? 0 : 1;
  return n;
}

}  // namespace

TEST(DirtyGrid, StartsCleanWithRolesAndEmptyClip) {
  Grid g;
  EXPECT_EQ(g.currentBuffer, 0);
  EXPECT_EQ(g.previousBuffer, 1);
  EXPECT_EQ(g.outputBuffer, 2);
  EXPECT_EQ(g.clipRect, (HalfOpenRect{0, 0, 0, 0}));
  for (int b = 0; b < 3; ++b) EXPECT_EQ(dirtyTiles(g, b), 0);
  EXPECT_EQ(g.rects(0).size(), 0u);
  g.resetClip();
  EXPECT_EQ(g.clipRect, (HalfOpenRect{0, 0, 288, 576}));
  ASSERT_NE(g.artCache, nullptr);
}

TEST(DirtyGrid, FullScreenMarkIsEighteenRowRuns) {
  Grid g;
  g.markRect(0, 0, 288, 576);
  for (int i = 0; i < DirtyGrid::kTiles; ++i) EXPECT_TRUE(tileIs(g.cur(i), 0, 0, 32, 32)) << i;
  const auto rects = g.rects(g.currentBuffer);
  ASSERT_EQ(rects.size(), 18u);
  for (int r = 0; r < 18; ++r) EXPECT_EQ(rects[r], (HalfOpenRect{0, 32 * r, 288, 32 * r + 32}));
}

TEST(DirtyGrid, MarkRectCases) {
  struct Case {
    HalfOpenRect mark;
    int tile;
    int l, t, r, b;
    int dirty;  // tiles touched in all
  };
  const Case cases[] = {
      {{40, 40, 50, 45}, 10, 8, 8, 18, 13, 1},
      {{-5, -5, 10, 10}, 0, 0, 0, 10, 10, 1},
      // The right edge decides the last column as if it were inside: column
      // 2 gets a one-pixel-wide entry.
      {{0, 0, 64, 10}, 2, 0, 0, 1, 10, 3},
      {{0, 0, 64, 10}, 1, 0, 0, 32, 10, 3},
      {{-40, 0, -33, 10}, 0, 0, 0, 0, 0, 0},
      {{300, 0, 310, 10}, 8, 0, 0, 0, 0, 0},
      {{0, 580, 10, 590}, 0, 0, 0, 0, 0, 0},
      {{40, 20, 5, 30}, 1, 0, 0, 0, 0, 0},  // last column before the first: no tiles
      {{280, 570, 400, 700}, 161, 24, 26, 32, 32, 1},
      {{-2147483647, -2147483647, 2147483647, 2147483647}, 0, 0, 0, 32, 32, 162},
  };
  for (const Case& c : cases) {
    Grid g;
    g.markRect(c.mark.left, c.mark.top, c.mark.right, c.mark.bottom);
    EXPECT_TRUE(tileIs(g.cur(c.tile), c.l, c.t, c.r, c.b)) << engine_test::rectText(c.mark);
    EXPECT_EQ(dirtyTiles(g, g.currentBuffer), c.dirty) << engine_test::rectText(c.mark);
  }
  Grid g;
  g.markRect(40, 40, 50, 45);
  EXPECT_EQ(g.rects(g.currentBuffer), (std::vector<HalfOpenRect>{{40, 40, 50, 45}}));
}

TEST(DirtyGrid, MarksInOneTileGrowItsBox) {
  Grid g;
  g.markRect(2, 3, 5, 6);
  g.markRect(20, 1, 25, 4);
  EXPECT_TRUE(tileIs(g.cur(0), 2, 1, 25, 6));
  // A whole tile stays whole whatever is marked in it later.
  g.markRect(32, 0, 64, 32);
  g.markRect(40, 5, 41, 6);
  EXPECT_TRUE(tileIs(g.cur(1), 0, 0, 32, 32));
  // A partial tile grows to whole when a mark covers the rest.
  g.markRect(-10, -10, 40, 40);
  EXPECT_TRUE(tileIs(g.cur(0), 0, 0, 32, 32));
}

TEST(DirtyGrid, MarkLineBoxes) {
  Grid g;
  g.markLine(100, 100, 100, 100);
  // The box (87, 87, 113, 113) falls in tiles 20, 21, 29, 30.
  EXPECT_TRUE(tileIs(g.cur(20), 23, 23, 32, 32));
  EXPECT_TRUE(tileIs(g.cur(21), 0, 23, 17, 32));
  EXPECT_TRUE(tileIs(g.cur(29), 23, 0, 32, 17));
  EXPECT_TRUE(tileIs(g.cur(30), 0, 0, 17, 17));
  EXPECT_EQ(dirtyTiles(g, g.currentBuffer), 4);

  // Boxes every 10 pixels along the longer axis, truncated toward zero: a
  // line from (5, 5) to (30, 5) gives boxes at x = 5, 15, 25 (not 30).
  Grid h;
  h.markLine(5, 5, 30, 5);
  EXPECT_TRUE(tileIs(h.cur(0), 0, 0, 32, 18));
  EXPECT_TRUE(tileIs(h.cur(1), 0, 0, 6, 18));
  Grid k;
  k.markLine(5, 5, 35, 5);  // the last box sits at x = 35
  EXPECT_TRUE(tileIs(k.cur(1), 0, 0, 16, 18));
  // Divisions truncate toward zero: the box (-33, 27, -7, 53) of a point left
  // of the screen still ends in column 0 (-7 / 32 = 0), as a one-pixel strip.
  Grid m;
  m.markLine(-20, 40, -20, 40);
  EXPECT_TRUE(tileIs(m.cur(0), 0, 27, 1, 32));
  EXPECT_TRUE(tileIs(m.cur(9), 0, 0, 1, 21));
  EXPECT_EQ(dirtyTiles(m, m.currentBuffer), 2);
}

TEST(DirtyGrid, MergeCases) {
  Grid g;
  // previous: tiles 0 and 2 partial, 161 whole (the last tile: a whole mark
  // there spills into no neighbour); current: 2, 30 and a partial in 161.
  g.markRect(1, 1, 4, 4);
  g.markRect(256, 544, 288, 576);
  g.markRect(70, 10, 72, 12);
  g.rotate();
  g.markRect(66, 2, 68, 20);
  g.markRect(100, 100, 101, 101);
  g.markRect(260, 550, 261, 551);
  g.merge();
  const int out = g.outputBuffer;
  EXPECT_TRUE(tileIs(g.tile(out, 0), 1, 1, 4, 4));
  EXPECT_TRUE(tileIs(g.tile(out, 161), 0, 0, 32, 32));
  EXPECT_TRUE(tileIs(g.tile(out, 2), 2, 2, 8, 20));
  EXPECT_TRUE(tileIs(g.tile(out, 30), 4, 4, 5, 5));
  EXPECT_EQ(dirtyTiles(g, out), 4);
}

TEST(DirtyGrid, MergeOfCleanCurrentCopiesPrevious) {
  Grid g;
  g.markRect(0, 0, 100, 50);
  g.markRect(200, 300, 250, 310);
  g.rotate();
  g.merge();
  for (int i = 0; i < DirtyGrid::kTiles; ++i) {
    const TileRect a = g.tile(g.outputBuffer, i), b = g.tile(g.previousBuffer, i);
    EXPECT_TRUE(tileIs(a, b.left, b.top, b.right, b.bottom)) << i;
  }
}

TEST(DirtyGrid, RotateCyclesRolesAndClearsTheMergedBuffer) {
  Grid g;
  g.markRect(0, 0, 10, 10);
  g.merge();  // output (buffer 2) gets the mark
  EXPECT_EQ(dirtyTiles(g, 2), 1);
  g.rotate();
  EXPECT_EQ(g.currentBuffer, 2);
  EXPECT_EQ(g.previousBuffer, 0);
  EXPECT_EQ(g.outputBuffer, 1);
  EXPECT_EQ(dirtyTiles(g, 2), 0);  // cleared: it receives marks now
  EXPECT_EQ(dirtyTiles(g, 0), 1);
  g.markRect(100, 100, 110, 110);
  g.merge();
  EXPECT_EQ(dirtyTiles(g, 1), 2);  // the old previous buffer got the merge
  g.rotate();
  g.rotate();
  EXPECT_EQ(g.currentBuffer, 0);
  EXPECT_EQ(g.previousBuffer, 1);
  EXPECT_EQ(g.outputBuffer, 2);
}

TEST(DirtyGrid, EnumerationOrderRunsAndPartials) {
  Grid g;
  g.markRect(0, 0, 63, 31);      // tiles 0 and 1 partial
  g.markRect(64, 0, 128, 32);    // tiles 2, 3 whole; thin edges in 4, 11, 12, 13
  g.markRect(200, 5, 201, 6);    // tile 6 partial
  g.markRect(224, 32, 288, 64);  // tiles 16, 17 whole; thin edges in 25, 26
  g.markRect(0, 64, 32, 96);     // tile 18 whole right after the run of row 1; edges 19, 27, 28
  const auto rects = g.rects(g.currentBuffer);
  const std::vector<HalfOpenRect> expected = {
      {0, 0, 32, 31},     {32, 0, 63, 31},  {64, 0, 128, 32},  {128, 0, 129, 32},
      {200, 5, 201, 6},   {64, 32, 96, 33}, {96, 32, 128, 33}, {128, 32, 129, 33},
      {224, 32, 288, 64}, {0, 64, 32, 96},  {32, 64, 33, 96},  {224, 64, 256, 65},
      {256, 64, 288, 65}, {0, 96, 32, 97},  {32, 96, 33, 97},
  };
  EXPECT_EQ(rects, expected);
}

TEST(DirtyGrid, PartialAfterWholeComesNext) {
  Grid g;
  g.markRect(0, 544, 64, 576);  // last row: tiles 153, 154 whole, 155 gets (0, 0, 1, 32)
  const HalfOpenRect* r = g.firstRect(g.currentBuffer, nullptr);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(*r, (HalfOpenRect{0, 544, 64, 576}));
  r = g.nextRect(g.currentBuffer, nullptr);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(*r, (HalfOpenRect{64, 544, 65, 576}));
  EXPECT_EQ(g.nextRect(g.currentBuffer, nullptr), nullptr);
}

TEST(DirtyGrid, WithinBoundsTheTileRange) {
  Grid g;
  g.markRect(0, 0, 288, 576);
  // Tiles from (32, 32) to the tile of (95 + 1, 63 + 1): indices 10 .. 21.
  const HalfOpenRect within{32, 32, 95, 63};
  const auto rects = g.rects(g.currentBuffer, &within);
  // Row 1 from column 1 to its end, then row 2 up to column 3 inclusive:
  // the columns outside within in between come out as well.
  const std::vector<HalfOpenRect> expected = {{32, 32, 288, 64}, {0, 64, 128, 96}};
  EXPECT_EQ(rects, expected);

  // A run reaching the last tile of the range comes out, then null.
  Grid h;
  h.markRect(0, 0, 96, 32);             // tiles 0..2 whole, tile 3 a one-pixel entry
  const HalfOpenRect w2{0, 0, 63, 10};  // range 0 .. (64/32=2)
  const HalfOpenRect* r = h.firstRect(h.currentBuffer, &w2);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(*r, (HalfOpenRect{0, 0, 96, 32}));
  EXPECT_EQ(h.nextRect(h.currentBuffer, &w2), nullptr);

  // Negative corners start at tile 0; bounds past the grid end at the last tile.
  const HalfOpenRect w3{-50, -50, 1000, 1000};
  EXPECT_EQ(g.rects(g.currentBuffer, &w3).size(), 18u);
}

TEST(DirtyGrid, DrawTextDrawsAndMarks) {
  Grid g;
  engine_test::FakeCanvas canvas;
  struct NoFont : Font {
    int cellHeight() const override { return 10; }
  } font;
  const HalfOpenRect rect{10, 20, 110, 40};
  g.drawText(canvas, font, "SCORE", rect, rgb(1, 2, 3), DT_CENTER);
  ASSERT_EQ(canvas.log.size(), 1u);
  EXPECT_EQ(canvas.log[0], "text SCORE 10,20,110,40 " + std::to_string(rgb(1, 2, 3)) + " 1");
  EXPECT_EQ(g.rects(g.currentBuffer), (std::vector<HalfOpenRect>{{10, 20, 32, 32},
                                                                 {32, 20, 64, 32},
                                                                 {64, 20, 96, 32},
                                                                 {96, 20, 110, 32},
                                                                 {10, 32, 32, 40},
                                                                 {32, 32, 64, 40},
                                                                 {64, 32, 96, 40},
                                                                 {96, 32, 110, 40}}));
}

// What the background covers again: last frame's marked rows of each tile's
// box (not the rows of the box nothing marked), as wide as the box, joined
// across tiles where the rows agree; marks made since the rotation wait for
// the next one.
TEST(DirtyGrid, RestoreRectsCases) {
  struct Case {
    const char* name;
    std::vector<HalfOpenRect> marks;  // then a rotation
    std::vector<HalfOpenRect> markedAfter;
    const HalfOpenRect* within;
    std::vector<HalfOpenRect> expected;
  };
  static const HalfOpenRect inside{10, 40, 20, 50};
  const Case cases[] = {
      {"two sparks in one tile",
       {{2, 3, 6, 4}, {20, 25, 24, 26}},
       {},
       nullptr,
       {{2, 3, 24, 4}, {2, 25, 24, 26}}},
      {"rows of a box kept out of the gap",
       {{2, 3, 6, 9}, {20, 5, 24, 12}, {4, 20, 8, 22}},
       {},
       nullptr,
       {{2, 3, 24, 12}, {2, 20, 24, 22}}},
      {"one mark over two tiles", {{20, 5, 50, 9}}, {}, nullptr, {{20, 5, 50, 9}}},
      {"the screen",
       {{0, 0, 288, 576}},
       {},
       nullptr,
       {{0, 0, 288, 32},
        {0, 32, 288, 64},
        {0, 64, 288, 96},
        {0, 96, 288, 128},
        {0, 128, 288, 160},
        {0, 160, 288, 192},
        {0, 192, 288, 224},
        {0, 224, 288, 256},
        {0, 256, 288, 288},
        {0, 288, 288, 320},
        {0, 320, 288, 352},
        {0, 352, 288, 384},
        {0, 384, 288, 416},
        {0, 416, 288, 448},
        {0, 448, 288, 480},
        {0, 480, 288, 512},
        {0, 512, 288, 544},
        {0, 544, 288, 576}}},
      {"within a rectangle", {{0, 0, 288, 576}}, {}, &inside, {inside}},
      {"marks since the rotation",
       {{40, 40, 44, 41}},
       {{100, 100, 110, 110}},
       nullptr,
       {{40, 40, 44, 41}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Grid g;
    for (const HalfOpenRect& m : c.marks) g.markRect(m.left, m.top, m.right, m.bottom);
    g.rotate();
    for (const HalfOpenRect& m : c.markedAfter) g.markRect(m.left, m.top, m.right, m.bottom);
    EXPECT_EQ(g.restoreRects(c.within), c.expected);
  }
}
