// The pixels of a sharp view (view_transform.h): the game picture scaled
// nearest-neighbour up to the view's whole scale, then sampled linearly down
// to the window, in one pass (the scaled-up picture is never made). Each
// window pixel is the game pixel under its centre, or, within half a
// scaled-up pixel of the edge between two game pixels, a mix of the two.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/software/scaling/view_transform.h"
#include "platform/win_types.h"

class SharpScaler {
 public:
  // Ready for the view's window pixels; again whenever the view changes.
  void prepare(const ViewTransform& view);
  const ViewTransform& view() const { return view_; }

  // Writes the window pixels in `windowRect` (clipped to the picture and to
  // a window of outWidth x outHeight) from the whole game picture `picture`
  // (rows `pitch` pixels apart, XRGB8888) into `out` (rows `outPitch` pixels
  // apart, the window's origin at out[0]), each pixel ORed with `alpha`.
  // Returns the rectangle written.
  HalfOpenRect scale(const std::uint32_t* picture, int pitch, HalfOpenRect windowRect,
                     std::uint32_t* out, int outPitch, int outWidth, int outHeight,
                     std::uint32_t alpha) const;

 private:
  // For each window column (or row) of the picture: the first game pixel it
  // covers and the share, in 256ths, of the next one.
  struct Sample {
    int first = 0;
    int nextShare = 0;
  };
  static std::vector<Sample> samples(int size, int areaSize, int scale);
  void scaleRow(const std::uint32_t* above, const std::uint32_t* below, int rowShare, int x0,
                int x1, std::uint32_t* out, std::uint32_t alpha) const;

  ViewTransform view_;
  std::vector<Sample> columns_;
  std::vector<Sample> rows_;
};

// a and b (XRGB8888) mixed, b's share in 256ths (0 to 256).
inline std::uint32_t mixPixels(std::uint32_t a, std::uint32_t b, int share) {
  const std::uint32_t s = static_cast<std::uint32_t>(share), r = 256 - s;
  const std::uint32_t redBlue = ((a & 0xFF00FFu) * r + (b & 0xFF00FFu) * s) >> 8;
  const std::uint32_t green = ((a & 0xFF00u) * r + (b & 0xFF00u) * s) >> 8;
  return (redBlue & 0xFF00FFu) | (green & 0xFF00u);
}
