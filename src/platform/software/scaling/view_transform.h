// Where a window shows its game picture (areaWidth x areaHeight game pixels)
// and how the pointer gets back to a game pixel: one transform per window,
// used both to present and to map the pointer, so a click lands on the game
// pixel the player sees under it.
//
// Two ways to fill the window:
// - whole: the largest whole scale that fits, each game pixel a square block;
// - sharp: the largest picture of the game's shape that fits, as if scaled
//   nearest-neighbour up to the next whole scale and then smoothly down to
//   that size. Every game pixel keeps a hard edge: where two meet, at most one
//   window pixel is a blend of the two.
// Either way the picture is centred, with black around it.
#pragma once

#include "platform/win_types.h"

enum class ScalingMode { Whole, Sharp };

struct ViewTransform {
  ScalingMode mode = ScalingMode::Whole;
  int areaWidth = 1;  // the picture, in game pixels
  int areaHeight = 1;
  int left = 0;  // its top-left corner, in window pixels
  int top = 0;
  int width = 1;  // its size, in window pixels
  int height = 1;
  // Whole: the scale. Sharp: the whole scale the picture is sampled up to
  // before the reduction (the fitting scale rounded up).
  int scale = 1;

  // The picture at a whole scale at the window's top-left.
  static ViewTransform atScale(int scale, int areaWidth, int areaHeight);
  // The view of the picture in a window of windowWidth x windowHeight. A
  // window smaller than the picture shows its top-left at scale 1.
  static ViewTransform fit(ScalingMode mode, int windowWidth, int windowHeight, int areaWidth,
                           int areaHeight);

  // The game pixel under a window pixel: the one holding the window pixel's
  // centre (-1 left of or above the picture, the area's size right or below).
  int areaX(int windowX) const;
  int areaY(int windowY) const;

  // The window pixels that show some of the game pixels in rect.
  HalfOpenRect windowRect(const HalfOpenRect& areaRect) const;

  // The largest whole scale inside the view, for what is drawn beside it at
  // a whole scale (a dialog over the window).
  int wholeScale() const { return width / areaWidth > 1 ? width / areaWidth : 1; }

  // True when each game pixel is a whole square block (no blending).
  bool isWholeScale() const { return width == areaWidth * scale && height == areaHeight * scale; }

  bool operator==(const ViewTransform&) const = default;
};
