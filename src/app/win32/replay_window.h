// kembrik.exe --replay FILE: the Win32 window lent to the recording's watcher
// (replay/replay_watch.h). While a recording plays, the window procedure is
// the watcher's: the watcher's keys and closing go to it, and the rest is
// Windows' own default handling (a paint is the window's own: it shows the
// game's last picture again before the message comes here).
#pragma once

#include <cstdint>
#include <functional>

#include "replay/replay_watch.h"

class Win32Services;

class Win32WatchWindow : public WatchWindow {
 public:
  // Takes over the window procedure.
  explicit Win32WatchWindow(Win32Services& win);

  void pumpMessages(const std::function<bool(const Message&)>& watcher) override;
  bool quitPosted() override;
  void waitForMessage(int timeoutMs) override;
  std::uint32_t timeGetTime() override;
  void setSilent(bool silent) override;
  void close(const Message& msg) override;
  int exitCode() override;

 private:
  LResult windowMessage(const Message& msg);

  Win32Services& win_;
  std::function<bool(const Message&)> watcher_;
};
