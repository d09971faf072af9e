// The screen is redrawn only where something changed. Whatever paints into
// the back buffer marks what it painted here: a grid of 9 x 18 tiles of 32 x 32
// pixels, each remembering the bounding box of its marks. Three tile buffers
// rotate their roles every frame: `current` receives marks, `previous` holds
// last frame's (the background is restored there), `output` receives the merge
// of both, which is what the frame copies to the window.
#pragma once

#include <cstdint>
#include <string_view>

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

  // Draws text with a transparent background and marks rect.
  void drawText(Canvas& canvas, const Font& font, std::string_view text, const HalfOpenRect& rect,
                Colour colour, unsigned format);
  void resetClip();

  // The art for a whitespace-separated list of .bmp files (defined with the
  // art cache, art_object.cpp); null when none of them loads.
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
  HalfOpenRect enumerated_{};
};

extern DirtyGrid dirtyGrid;
