// Frames drawn the way the game draws them, over a background picture: the
// grid rotates, last frame's marks are covered by the background again, then
// objects are drawn and marked. Covering only the marked rows of each tile
// must leave the very pixels that covering every dirty tile whole leaves.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/dirty_grid.h"
#include "engine/screen.h"
#include "platform/software/canvas/software_canvas.h"

namespace {

// Every pixel its own colour, so that a pixel left from any other place or
// frame shows.
std::vector<std::uint32_t> backgroundPixels() {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(kScreenWidth * kScreenHeight));
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) px[y * kScreenWidth + x] = 0x00400000u | (y << 9) | x;
  }
  return px;
}

long area(const HalfOpenRect& r) {
  return static_cast<long>(r.width()) * r.height();
}

struct Frames {
  std::vector<std::uint32_t> backgroundPx = backgroundPixels();
  ImageView background{backgroundPx.data(), kScreenWidth, kScreenHeight};
  DirtyGrid grid;
  SoftwareCanvas marked{kScreenWidth, kScreenHeight};  // restored over the marked rows
  SoftwareCanvas tiles{kScreenWidth, kScreenHeight};   // restored over whole dirty tiles
  long markedArea = 0, boxArea = 0;

  Frames() {
    const HalfOpenRect screen{0, 0, kScreenWidth, kScreenHeight};
    marked.drawImage(background, screen, screen);
    tiles.drawImage(background, screen, screen);
  }

  void restore() {
    grid.rotate();
    for (const HalfOpenRect& r : grid.restoreRects(nullptr)) {
      marked.drawImage(background, r, r);
      markedArea += area(r);
    }
    for (int i = 0; i < DirtyGrid::kTiles; ++i) {
      const TileRect& t = grid.tile(grid.previousBuffer, i);
      if (t.left == 0 && t.top == 0 && t.right == 0 && t.bottom == 0) continue;
      const int x = (i % DirtyGrid::kColumns) * DirtyGrid::kTileSize;
      const int y = (i / DirtyGrid::kColumns) * DirtyGrid::kTileSize;
      const HalfOpenRect whole{x, y, x + DirtyGrid::kTileSize, y + DirtyGrid::kTileSize};
      tiles.drawImage(background, whole, whole);
      boxArea += area(HalfOpenRect{x + t.left, y + t.top, x + t.right, y + t.bottom});
    }
  }

  void draw(const HalfOpenRect& r, std::uint32_t colour) {
    const HalfOpenRect one{0, 0, 1, 1};
    marked.drawImage(ImageView{&colour, 1, 1}, r, one);
    tiles.drawImage(ImageView{&colour, 1, 1}, r, one);
    grid.markRect(r.left, r.top, r.right, r.bottom);
  }

  int differences() const {
    int n = 0;
    for (int i = 0; i < kScreenWidth * kScreenHeight; ++i)
      n += marked.pixels()[i] != tiles.pixels()[i];
    return n;
  }
};

}  // namespace

TEST(BackgroundRestore, MarkedRowsLeaveWhatWholeTilesLeave) {
  Frames f;
  for (int frame = 0; frame < 40; ++frame) {
    SCOPED_TRACE(frame);
    f.restore();
    ASSERT_EQ(f.differences(), 0) << "after the restore";
    // A box moving about inside one tile (32..64, 32..64), bouncing off its sides.
    const int bx = 32 + (frame * 3) % 20, by = 32 + (frame * 5) % 24;
    f.draw({bx, by, bx + 6, by + 4}, 0x00FF0000);
    // Sparks: one-row lines scattered over a tile, different rows each frame.
    for (int s = 0; s < 3; ++s) {
      const int sx = 100 + (frame * 7 + s * 11) % 24, sy = 70 + (frame * 13 + s * 9) % 30;
      f.draw({sx, sy, sx + 4, sy + 1}, 0x00FFFF00);
    }
    // A ship crossing tile sides, and a text-wide strip every few frames.
    const int ship = (frame * 9) % 250;
    f.draw({ship, 200, ship + 20, 215}, 0x0000FF00);
    if (frame % 4 == 0) f.draw({0, 300 + frame, kScreenWidth, 310 + frame}, 0x000000FF);
    ASSERT_EQ(f.differences(), 0) << "after drawing";
  }
  // The marked rows are less than the tiles' boxes: the restore really is finer.
  EXPECT_LT(f.markedArea, f.boxArea);
}
