/*
 * Fits by integer division, then maps points back by undoing the offset before the scale.
 */
#include "platform/sdl/game_view.h"

#include <algorithm>

#include "platform/sdl/sdl_blit.h"

GameView GameView::fit(int windowWidth, int windowHeight, int areaWidth, int areaHeight) {
  GameView v;
  // A 1000 x 700 window over a 320 x 240 picture gives min(3, 2) = 2, so left is 180 and top 110.
  v.scale = std::max(1, std::min(windowWidth / areaWidth, windowHeight / areaHeight));
  v.left = std::max(0, (windowWidth - areaWidth * v.scale) / 2);
  v.top = std::max(0, (windowHeight - areaHeight * v.scale) / 2);
  return v;
}

int GameView::areaX(int windowX) const {
  return unscale(windowX - left, scale);
}

int GameView::areaY(int windowY) const {
  return unscale(windowY - top, scale);
}
