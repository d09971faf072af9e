// Art by file list: one ArtObject per distinct list, found in the art cache
// of dirtyGrid by the list's key. A sprite is drawn at a point, a background
// only inside the areas that changed in the previous frame.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/dib_image.h"
#include "engine/named_object.h"
#include "platform/canvas.h"

class ArtObject : public NamedObject {
 public:
  static constexpr int kMaxFrames = 100;
  static constexpr int kFileListSize = 2048;

  ArtObject(std::uint32_t key, std::vector<DibImage> frames, const char* fileList);

  // Black transparent, clipped to dirtyGrid.clipRect; marks nothing.
  virtual void drawAt(Canvas& canvas, int x, int y, int frame, int mirrored);
  // Only where the grid says last frame drew (its restore rectangles); marks nothing.
  virtual void drawDirty(Canvas& canvas, int x, int y, int frame);

  std::uint32_t key;
  std::vector<DibImage> frames;
  int frameCount;
  char fileList[kFileListSize];
};
