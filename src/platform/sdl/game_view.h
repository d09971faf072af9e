// Where the game's picture (the menu strip over the client area) sits in a
// window of any size: at the largest whole scale that fits, centred, with
// black around it. Whole scales keep every game pixel a square block; the
// mouse is mapped back through the same placement.
#pragma once

struct GameView {
  int scale = 1;
  int left = 0;  // the picture's top-left corner, in window pixels
  int top = 0;

  // The view of a picture of areaWidth x areaHeight in a window of
  // windowWidth x windowHeight: scale at least 1 (a smaller window shows the
  // top-left of the picture at scale 1).
  static GameView fit(int windowWidth, int windowHeight, int areaWidth, int areaHeight);

  // Window pixels to picture pixels, rounding down (a pixel just left of or
  // above the picture is -1).
  int areaX(int windowX) const;
  int areaY(int windowY) const;

  bool operator==(const GameView&) const = default;
};
