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
  void togglePause();

  Canvas& backBuffer() { return *backBuffer_; }

 private:
  std::unique_ptr<Canvas> backBuffer_;
};
