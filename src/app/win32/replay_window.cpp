/*
 * Lends the Win32 window to a recording's watcher. Messages pumped from the queue come back
 * through windowMessage, which offers them to the watcher first and gives Windows those it
 * declines; the other methods forward to win_.
 */
#include "app/win32/replay_window.h"

#include "platform/win32/win32_services.h"

Win32WatchWindow::Win32WatchWindow(Win32Services& win) : win_(win) {
  win_.setWindowProc([this](const Message& msg) { return windowMessage(msg); });
}

LResult Win32WatchWindow::windowMessage(const Message& msg) {
  // watcher_ is empty until the first pumpMessages, and calling an empty std::function would
  // throw.
  if (watcher_ && watcher_(msg)) return 0;
  switch (msg.message) {
    case WM_DESTROY:
      win_.postQuitMessage(0);
      return 0;
    default:
      return win_.defWindowProc(msg);
  }
}

void Win32WatchWindow::pumpMessages(const std::function<bool(const Message&)>& watcher) {
  watcher_ = watcher;
  while (win_.pumpMessage() && !win_.quitReceived()) {
  }
}

bool Win32WatchWindow::quitPosted() {
  return win_.quitReceived();
}

void Win32WatchWindow::waitForMessage(int timeoutMs) {
  win_.waitForMessage(timeoutMs);
}

std::uint32_t Win32WatchWindow::timeGetTime() {
  return win_.timeGetTime();
}

void Win32WatchWindow::setSilent(bool silent) {
  win_.setSilent(silent);
}

void Win32WatchWindow::close(const Message& msg) {
  // Goes straight to the default handling, so the watcher is not offered the message again.
  win_.defWindowProc(msg);
}

int Win32WatchWindow::exitCode() {
  return win_.exitCode();
}
