// The window icons built into the executable.
#pragma once

#include <cstdint>

struct IconResource {
  int id;
  int width;
  int height;
  const std::uint32_t* pixels;  // ARGB8888, rows top-down; alpha 0 is see-through
};

// Null when there is no icon with that id (107: 32 x 32, 108: 16 x 16).
const IconResource* findIcon(int id);
