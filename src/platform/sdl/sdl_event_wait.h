// Waiting for the next SDL event without SDL's own blocking wait.
//
// On X11, SDL_WaitEvent and SDL_WaitEventTimeout wake themselves up by sending
// an X event to the newest window from a second display connection whenever
// an event is queued while they wait, the very event that closes a window
// included. The server may handle that send only after the window is
// destroyed (asked for a moment later on the main connection); its BadWindow
// answer is read when SDL closes the second connection at SDL_Quit, where
// Xlib's default handler ends the process with status 1. Waiting on the
// display connection ourselves sends nothing. Other video drivers keep SDL's
// own wait.
#pragma once

#include <SDL.h>

class SdlEventWait {
 public:
  // Waits on the display connection of window's X11 display, if it has one.
  void attach(SDL_Window* window);

  // Until an event is queued or timeoutMs pass (-1: no limit); true when one is.
  bool wait(int timeoutMs) const;
  // The next event, however long it takes to come.
  void next(SDL_Event& e) const;

 private:
  int connection_ = -1;
};
