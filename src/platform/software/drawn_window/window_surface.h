// The picture a window shows, kept beside the back buffer. The game copies
// every rectangle it marked, but much of what it marks is drawn again exactly
// as it was (texts over an unchanged background, sprites at rest), so a copy
// into this surface writes only the pixels that differ and notes boxes around
// them: presenting then sends the window only what really changed.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/canvas.h"
#include "platform/software/canvas/software_canvas.h"

// Copies rect (same position in both) from `from` to `to`, rows `fromPitch`
// and `toPitch` pixels apart, and appends to `changed` boxes that together
// hold every pixel that differed; pixels outside them were already equal.
// Boxes are whole rows of changed spans, joined while that stays compact.
void copyChangedPixels(const std::uint32_t* from, int fromPitch, std::uint32_t* to, int toPitch,
                       const HalfOpenRect& rect, std::vector<HalfOpenRect>& changed);

class WindowSurface : public SoftwareCanvas {
 public:
  using SoftwareCanvas::SoftwareCanvas;

  // Off: copies are written and noted whole, as a plain surface takes them.
  // A window in memory (the headless one) gains nothing by comparing, which
  // costs more than the copy; a real window saves the scaling and sending.
  void compareCopies(bool on) { compare_ = on; }
  bool comparesCopies() const { return compare_; }

  // Copies rect from a picture of this surface's size, noting what changed;
  // a picture of another size is drawn (and its rectangle noted) as is.
  void receive(const ImageView& from, const HalfOpenRect& rect);
  // Notes a rectangle drawn some other way, limited to the clip rectangle.
  void note(const HalfOpenRect& rect);

  // The boxes noted since the last call.
  std::vector<HalfOpenRect> takeChanged();
  const std::vector<HalfOpenRect>& changed() const { return changed_; }

 private:
  std::vector<HalfOpenRect> changed_;
  bool compare_ = true;
};
