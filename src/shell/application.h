// The one application object: the back buffer and the modes on the stack.
#pragma once

#include <memory>

#include "platform/canvas.h"

class Application {
 public:
  Application();
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // One frame: update the mode, draw it into the back buffer and copy what
  // changed to the window.
  void paint();
  // No frame runs while the window is inactive: the pause notice is drawn
  // over the last frame, without pausing the game, so that a player coming
  // back sees why nothing moves. Like any drawing it is marked, so the first
  // frame after the window is active again restores what lies under it.
  void paintPauseNotice();
  void togglePause();

  Canvas& backBuffer() { return *backBuffer_; }

 private:
  // Copies the rectangles a dirty-grid buffer marks from the back buffer to the window.
  void copyMarked(Canvas& window, int buffer);

  std::unique_ptr<Canvas> backBuffer_;
};
