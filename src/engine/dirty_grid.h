// The screen is redrawn only where something changed. Whatever paints into
// the back buffer marks what it painted here: a grid of 9 x 18 tiles of 32 x 32
// pixels, each remembering the bounding box of its marks. Three tile buffers
// rotate their roles every frame: `current` receives marks, `previous` holds
// last frame's (the background is restored there), `output` receives the merge
// of both, which is what the frame copies to the window.
//
// Beside its box, a tile also keeps which of its rows its marks cover. The
// background is restored over the box's marked rows only: sparks scattered
// over a tile, or a ring's corner, leave most rows of the box unmarked, and
// a pixel no mark covered was not drawn over since it was last restored.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object_list.h"
#include "engine/screen.h"
#include "platform/canvas.h"
#include "platform/win_types.h"

class ArtObject;

struct TileRect {
  std::uint8_t left, top, right, bottom;  // offsets in the tile; all zero: clean
};

class DirtyGrid {
 public:
  static constexpr int kTileSize = 32;
  static constexpr int kColumns = 9;
  static constexpr int kRows = 18;
  static constexpr int kTiles = kColumns * kRows;

  DirtyGrid();
  virtual ~DirtyGrid();
  DirtyGrid(const DirtyGrid&) = delete;
  DirtyGrid& operator=(const DirtyGrid&) = delete;

  void markRect(int left, int top, int right, int bottom);
  void markScreen() { markRect(0, 0, kScreenWidth, kScreenHeight); }
  void markLine(int x1, int y1, int x2, int y2);
  void rotate();
  void merge();
  // Enumerate a buffer (a role index such as previousBuffer or outputBuffer) as
  // screen rectangles, optionally bounded by `within`; null when done. The
  // returned rectangle stays valid until the next call.
  const HalfOpenRect* firstRect(int buffer, const HalfOpenRect* within);
  const HalfOpenRect* nextRect(int buffer, const HalfOpenRect* within);
  // Where last frame's drawing must be covered by the background again: the
  // previous buffer's marked rows of each tile's box, as rectangles, limited
  // to `within` when given. Valid until the next call, mark or rotation; a
  // caller that writes `buffers` itself rotates or marks before asking.
  const std::vector<HalfOpenRect>& restoreRects(const HalfOpenRect* within);

  // Draws text with a transparent background and marks rect.
  void drawText(Canvas& canvas, const Font& font, std::string_view text, const HalfOpenRect& rect,
                Colour colour, unsigned format);
  void resetClip();

  // The art for a whitespace-separated list of .bmp files (defined with the
  // art cache, art_object.cpp); null when none of them loads. A list that
  // failed is read again only once one of its files has changed.
  ArtObject* getArt(const char* fileList);

  const TileRect& tile(int buffer, int index) const { return buffers[buffer][index]; }

  ObjectList* artCache;
  TileRect buffers[3][kTiles];
  int currentBuffer = 0;
  int previousBuffer = 1;
  int outputBuffer = 2;
  int cursors[3] = {0, 0, 0};
  HalfOpenRect clipRect{};

 private:
  void findRestoreRects();

  // Lists none of whose files loaded, by key, with how their files looked
  // then (path, size and time of each): the title asks for its picture every
  // frame, and a huge or broken file would be read as often.
  std::map<std::uint32_t, std::string> failedArt_;

  HalfOpenRect enumerated_{};
  // Bit y: some mark covers row y of the tile.
  std::uint32_t rowMasks_[3][kTiles];
  bool restoreKnown_ = false;  // restoreAll_ holds the previous buffer's rectangles
  std::vector<HalfOpenRect> restoreAll_;
  std::vector<HalfOpenRect> restore_;  // restoreAll_ within a rectangle
  std::vector<std::size_t> edge_;      // restoreAll_ indices reaching a tile's right edge
  std::vector<std::size_t> nextEdge_;
};

extern DirtyGrid dirtyGrid;
