// Integer scaling of XRGB8888 pictures into an SDL surface, window pixels back
// to picture pixels, and the choice of the scale that fits the display.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/win_types.h"

// Copies rect of src (pitch in pixels) to dst at (dstX, dstY) + rect's
// top-left scaled, each pixel as a scale x scale block; clipped to dst.
// Returns the rectangle written, in dst pixels (empty when nothing was).
SDL_Rect blitScaled(SDL_Surface* dst, const std::uint32_t* src, int srcPitch,
                    const HalfOpenRect& rect, int dstX, int dstY, int scale);

// One row of a scaled picture: width output pixels, each source pixel (with
// alpha's bits set) scale times over, the first source pixel only
// scale - phase times (the part of its block right of a clipped edge).
void scaleRow(std::uint32_t* out, const std::uint32_t* in, int width, int phase, int scale,
              std::uint32_t alpha);

// Window pixels at this scale back to picture pixels, rounding down (so a
// pixel just left of or above the picture is -1, not 0).
int unscale(int windowPixels, int scale);

// The largest integer scale (at least 1) at which a picture of width x height
// fits in the usable area of the display.
int fittingScale(int width, int height, const SDL_Rect& usable);
