/*
 * Passes the replay watcher's calls on to the SDL services, deciding for itself only which
 * unclaimed messages still reach the window's own handling.
 */
#include "app/sdl/replay_watch.h"

#include "platform/sdl/sdl_services.h"

void SdlWatchWindow::pumpMessages(const std::function<bool(const Message&)>& watcher) {
  Message msg;
  while (sdl_.peekMessage(msg)) {
    // The watcher sees each message first; true from it means handled, which keeps a system key
    // from being acted on twice.
    if (!watcher(msg) && msg.message == WM_SYSKEYDOWN) sdl_.defWindowProc(msg);
  }
}

bool SdlWatchWindow::quitPosted() {
  return sdl_.quitPosted();
}

void SdlWatchWindow::waitForMessage(int timeoutMs) {
  sdl_.waitForEvent(timeoutMs);
}

std::uint32_t SdlWatchWindow::timeGetTime() {
  return sdl_.timeGetTime();
}

void SdlWatchWindow::setSilent(bool silent) {
  sdl_.setSilent(silent);
}

void SdlWatchWindow::close(const Message& msg) {
  sdl_.defWindowProc(msg);
}

int SdlWatchWindow::exitCode() {
  return sdl_.exitCode();
}
