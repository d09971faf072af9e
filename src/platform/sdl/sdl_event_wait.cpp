#include "platform/sdl/sdl_event_wait.h"

#include <SDL_syswm.h>
#include <poll.h>

#include <cerrno>

void SdlEventWait::attach(SDL_Window* window) {
  connection_ = -1;
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
    connection_ = ConnectionNumber(info.info.x11.display);
#endif
}

bool SdlEventWait::wait(int timeoutMs) const {
  if (connection_ < 0) return SDL_WaitEventTimeout(nullptr, timeoutMs) != 0;
  const Uint32 start = SDL_GetTicks();
  for (;;) {
    // Sends what we asked the server for, and queues every event it has sent.
    SDL_PumpEvents();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
    int left = -1;
    if (timeoutMs >= 0) {
      const Uint32 spent = SDL_GetTicks() - start;
      if (spent >= static_cast<Uint32>(timeoutMs)) return false;
      left = timeoutMs - static_cast<int>(spent);
    }
    pollfd ready{connection_, POLLIN, 0};
    // A signal (SIGTERM) ends the wait too: the next pump makes it SDL_QUIT.
    if (::poll(&ready, 1, left) < 0 && errno != EINTR)
      return SDL_WaitEventTimeout(nullptr, left) != 0;
  }
}

void SdlEventWait::next(SDL_Event& e) const {
  while (!SDL_PollEvent(&e)) wait(-1);
}
